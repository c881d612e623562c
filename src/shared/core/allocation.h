#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

// Every allocation of the library goes through this table. The default functions end the program when the heap is
// exhausted, so no caller tests a result for null.
struct GenAllocHooks {
  void* (*alloc)(size_t count, size_t size);
  void* (*realloc)(void* block, int64_t size);
  void (*free)(void* block);
};
extern GenAllocHooks gen_alloc_hooks;

// The defaults. A `count` of 0 gives null; a `size` of 0 or less frees the block and gives null. Growing does not
// clear.
void* gen_default_alloc(size_t count, size_t size);
void* gen_default_realloc(void* block, int64_t size);
void gen_default_free(void* block);

// Says so without using the heap, and ends the program with code 3.
void gen_out_of_memory(uint64_t requested_bytes);

// Resizes to `count` elements. A product that overflows ends the program.
[[nodiscard]] void* gen_realloc_array(void* block, size_t count, size_t size);

// A copy that the caller frees; null for null.
[[nodiscard]] void* gen_memdup(const void* source, size_t bytes);

// `count` zero-filled elements from the allocation hook; null when `count` is 0.
template <typename T>
[[nodiscard]] T* gen_alloc(size_t count) {
  return static_cast<T*>(gen_alloc_hooks.alloc(count, sizeof(T)));
}

// Releases a block through the free hook; null is ignored. This is what "the caller frees it" means.
inline void gen_free(const void* block) { gen_alloc_hooks.free(const_cast<void*>(block)); }

// Frees what a pointer holds and clears it. `slot` may be null.
template <typename T>
void gen_free_ptr(T** slot) {
  if (slot) gen_free(std::exchange(*slot, nullptr));
}

struct GenFree {
  void operator()(const void* block) const { gen_free(block); }
};

// Owns a block from the hook table.
template <typename T>
using Owned = std::unique_ptr<T, GenFree>;
using OwnedString = Owned<char>;
