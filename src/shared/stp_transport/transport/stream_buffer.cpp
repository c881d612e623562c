#include "shared/stp_transport/transport/stream_buffer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "shared/core/allocation.h"

namespace {

// The most that an empty buffer keeps: 4 MiB of body behind the longest header.
constexpr int kMaxIdleCapacity = 4 * 1024 * 1024 + 128;

}  // namespace

STPStreamBuffer::STPStreamBuffer(int initial_size) : initial_size_(std::max(initial_size, 1)) { reset(); }

STPStreamBuffer::~STPStreamBuffer() { gen_free(data); }

void STPStreamBuffer::reallocate(int64_t new_capacity) {
  capacity = static_cast<int>(std::min<int64_t>(new_capacity, INT_MAX));
  char* fresh = gen_alloc<char>(capacity);
  if (length > 0) std::memcpy(fresh, begin(), length);
  gen_free(std::exchange(data, fresh));
  start = 0;
}

bool STPStreamBuffer::append(const char* bytes, int count, int64_t grown_capacity) {
  if (count > INT_MAX - length) return false;
  if (count > room()) reallocate(grown_capacity);
  std::memcpy(end(), bytes, count);
  length += count;
  return true;
}

void STPStreamBuffer::rewind() {
  start = 0;
  if (capacity > kMaxIdleCapacity) reallocate(kMaxIdleCapacity);
}

void STPStreamBuffer::reset() {
  length = 0;
  reallocate(initial_size_);
}
