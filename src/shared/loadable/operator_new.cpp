// C++ allocation through the hook table: zero-filled and never null. Only the loadable libraries are built with this
// file, and they export none of it, so a program keeps its own allocator.

#include <new>

#include "shared/core/allocation.h"

void* operator new(size_t bytes) { return gen_alloc_hooks.alloc(1, bytes); }
void* operator new[](size_t bytes) { return gen_alloc_hooks.alloc(1, bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return gen_alloc_hooks.alloc(1, bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return gen_alloc_hooks.alloc(1, bytes); }

void operator delete(void* block) noexcept { gen_free(block); }
void operator delete[](void* block) noexcept { gen_free(block); }
void operator delete(void* block, size_t) noexcept { gen_free(block); }
void operator delete[](void* block, size_t) noexcept { gen_free(block); }
