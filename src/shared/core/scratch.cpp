/*
 * Hands out buffers from one ring that all callers share, moving on by one slot per call. Ring and
 * buffers only grow, so a caller with few slots also profits from a larger ring.
 */
#include "shared/core/scratch.h"

#include <algorithm>
#include <cstring>
#include <vector>

void* gen_scratch_buffer(int slots, uint64_t size) {
  static std::vector<std::vector<char>> ring;
  // The largest `size_t`, so that adding 1 wraps and the first call gets slot 0.
  static size_t position = -1;
  if (size == 0) return nullptr;
  ring.resize(std::max<size_t>(ring.size(), std::max(slots, 1)));
  position = (position + 1) % ring.size();
  std::vector<char>& buffer = ring[position];
  // Growing may move this slot's storage, which ends the result it gave out a round ago.
  buffer.resize(std::max<size_t>(buffer.size(), size));
  return buffer.data();
}

void* gen_scratch_buffer_zeroed(int slots, uint64_t size) {
  void* buffer = gen_scratch_buffer(slots, size);
  return buffer ? std::memset(buffer, 0, size) : nullptr;
}

// The text may lie in the very buffer that comes next, which is then large enough already.
char* gen_scratch_strdup(int slots, const char* text) {
  if (!text) return nullptr;
  const size_t size = std::strlen(text) + 1;
  return static_cast<char*>(std::memmove(gen_scratch_buffer(slots, size), text, size));
}
