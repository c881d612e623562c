#pragma once

#include <set>

#include "shared/core/allocation.h"

// Collects blocks from the allocation hook and frees each of them, once, at the end of its scope.
class UTAutoFree {
 public:
  UTAutoFree() = default;
  ~UTAutoFree() {
    for (const void* block : blocks_) gen_free(block);
  }
  UTAutoFree(const UTAutoFree&) = delete;
  UTAutoFree& operator=(const UTAutoFree&) = delete;

  // Takes `block`, which may be null, and returns it, so that a call can wrap an allocating expression.
  template <typename T>
  T* collect(T* block) {
    if (block) blocks_.insert(block);
    return block;
  }

  // Takes an array and its `count` elements (-1: those before the first null one), and returns the array.
  template <typename T>
  T** collectArray(T** array, int count) {
    if (!array) return nullptr;
    for (int i = 0; count == -1 ? array[i] != nullptr : i < count; ++i) collect(array[i]);
    return collect(array);
  }

  // Give blocks back to the caller, unfreed.
  void forget(const void* block) { blocks_.erase(block); }
  void forgetAll() { blocks_.clear(); }

 private:
  std::set<const void*> blocks_;
};
