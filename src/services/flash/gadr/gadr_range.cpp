#include "services/flash/gadr/gadr_range.h"

#include "services/flash/gadr/gadr_bits.h"
#include "shared/core/messages.h"

using namespace gadr_bits;

namespace {

constexpr int kBelow = -1;
constexpr int kInside = 0;
constexpr int kAbove = 1;

// A range in the address space whose highest address is `top`.
class Range {
 public:
  Range(uint64_t start, uint64_t end, uint64_t top = significantMask())
      : start_(start & top), end_(end & top), top_(top) {}

  bool isValid() const {
    if (end_ >= start_) return true;
    if (top_ == UINT64_MAX) return gadr_from_u64(start_).hi == UINT32_MAX && gadr_from_u64(end_).hi == 0;
    return ((end_ - start_) & top_) <= top_ / 2;
  }

  int classify(gadr whole_address) const {
    const uint64_t address = gadr_to_u64(whole_address) & top_;
    if (end_ >= start_) return address < start_ ? kBelow : address < end_ ? kInside : kAbove;
    if (address >= end_ && address < start_) return kBelow;
    if (isValid()) return kInside;
    gen_warning("gadr: invalid range");
    return address < start_ ? kBelow : kAbove;
  }

 private:
  uint64_t start_ = 0;
  uint64_t end_ = 0;
  uint64_t top_ = 0;
};

bool isAbove4GiB(gadr address) { return significantPart(address) > UINT32_MAX; }

}  // namespace

int gadr_classify(gadr address, gadr start, gadr end) {
  return Range(gadr_to_u64(start), gadr_to_u64(end)).classify(address);
}

int gadr_classify_u32(gadr address, uint32_t start, uint32_t end) {
  return isAbove4GiB(address) ? kAbove : Range(start, end, significantMask() & UINT32_MAX).classify(address);
}

int gadr_classify_size(gadr address, gadr start, int32_t size) { return gadr_classify_size64(address, start, size); }

int gadr_classify_size64(gadr address, gadr start, uint64_t size) {
  return Range(gadr_to_u64(start), gadr_to_u64(start) + size).classify(address);
}

int gadr_classify_u32_size(gadr address, uint32_t start, uint32_t size) {
  if (isAbove4GiB(address)) return gadr_classify_size(address, gadr_from_u32(start), static_cast<int32_t>(size));
  return gadr_classify_u32(address, start, start + size);
}

bool gadr_range_is_valid(gadr start, gadr end) { return Range(gadr_to_u64(start), gadr_to_u64(end)).isValid(); }
