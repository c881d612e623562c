#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Every allocation of the library goes through this table. The default functions end the program when the heap is
// exhausted, so no caller tests a result for null.
struct GenAllocHooks {
  void* (*alloc)(size_t count, size_t size);
  void* (*realloc)(void* block, int64_t size);
  void (*free)(void* block);
};
extern GenAllocHooks gen_alloc_hooks;

// `count` zero-filled elements from the allocation hook; null when `count` is 0.
template <typename T>
[[nodiscard]] T* gen_alloc(size_t count) {
  return static_cast<T*>(gen_alloc_hooks.alloc(count, sizeof(T)));
}

// Releases a block through the free hook; null is ignored. This is what "the caller frees it" means.
inline void gen_free(const void* block) { gen_alloc_hooks.free(const_cast<void*>(block)); }

struct GenFree {
  void operator()(const void* block) const { gen_free(block); }
};

// Owns a block from the hook table.
template <typename T>
using Owned = std::unique_ptr<T, GenFree>;
using OwnedString = Owned<char>;
