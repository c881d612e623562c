#include "shared/core/allocation.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/system.h"
#include "shared/core/exit.h"
#include "shared/core/fatal.h"
#include "shared/core/program.h"

constinit GenAllocHooks gen_alloc_hooks = {gen_default_alloc, gen_default_realloc, gen_default_free};

namespace {

constexpr int kOutOfMemoryExit = 3;
constexpr size_t kSmallBlock = 4096;

bool productFits(size_t count, size_t size, size_t limit) {
  if (size == 0 || count <= limit / size) return true;
  gen_fatal(kOutOfMemoryExit, "Attempt to allocate %#zx * %#zx bytes\n", count, size);
  return false;
}

// Out of line, or the compiler would join malloc and the clearing into calloc again.
[[gnu::noinline]] void clear(void* block, size_t bytes) { std::memset(block, 0, bytes); }

void write(std::string_view text) { platform::writeStandardError(text.data(), text.size()); }

}  // namespace

void* gen_default_alloc(size_t count, size_t size) {
  if (count == 0 || !productFits(count, size, SIZE_MAX)) return nullptr;
  const size_t bytes = count * (size ? size : 1);
  // glibc's calloc passes by its per-thread cache, so that small blocks, which come and go with every message, would
  // each be freed the slow way; large ones are better left to calloc, which gets fresh pages zeroed already.
  const bool small = bytes <= kSmallBlock;
  void* block = small ? std::malloc(bytes) : std::calloc(count, size ? size : 1);
  if (!block) {
    gen_out_of_memory(count * size);
    return nullptr;  // only under an exit hook that returns
  }
  if (small) clear(block, bytes);
  return block;
}

void* gen_default_realloc(void* block, int64_t size) {
  if (size <= 0) {
    gen_free(block);
    return nullptr;
  }
  if (!block) return gen_alloc_hooks.alloc(1, size);
  void* resized = std::realloc(block, size);
  if (!resized) gen_out_of_memory(size);
  return resized;
}

void gen_default_free(void* block) { std::free(block); }

void gen_out_of_memory(uint64_t requested_bytes) {
  char digits[16];
  for (char* digit = std::end(digits); digit != digits; requested_bytes >>= 4) {
    *--digit = "0123456789ABCDEF"[requested_bytes & 0xF];
  }
  if (const char* program = gen_getprogname()) {
    write(program);
    write(": ");
  }
  write("fatal: Out of memory (0x");
  write({digits, sizeof digits});
  write(" bytes requested)\n");
  gen_crash_reason("OUT_OF_MEM", 0);
  gen_exit_hook(kOutOfMemoryExit, nullptr);
}

// The hook's size is signed, and a negative one would free the block.
void* gen_realloc_array(void* block, size_t count, size_t size) {
  return productFits(count, size, INT64_MAX) ? gen_alloc_hooks.realloc(block, static_cast<int64_t>(count * size))
                                             : nullptr;
}

void* gen_memdup(const void* source, size_t bytes) {
  return source ? std::memcpy(gen_alloc_hooks.alloc(1, bytes), source, bytes) : nullptr;
}
