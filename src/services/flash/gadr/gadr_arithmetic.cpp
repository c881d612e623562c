#include "services/flash/gadr/gadr_arithmetic.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

#include "services/flash/gadr/gadr_bits.h"
#include "shared/core/messages.h"

using namespace gadr_bits;

namespace {

template <typename Operation>
gadr combine(gadr a, gadr b, Operation operation) {
  gadr result;
  if (gadr_mode_is_16bit_16seg()) result.lo = operation(segmentOf(a), segmentOf(b)) << 16;
  setOffset(&result, operation(offsetOf(a), offsetOf(b)));
  return result;
}

gadr advanced(gadr a, uint64_t distance) {
  setOffset(&a, offsetOf(a) + distance);
  return a;
}

template <typename Operation>
void scale(gadr* a, uint32_t factor, Operation operation) {
  if (factor <= 1) return;
  if (gadr_mode_is_64bit()) {
    setOffset(a, operation(offsetOf(*a), std::bit_floor(factor)));
    return;
  }
  if (gadr_is_valid(*a)) setOffset(a, operation(offsetOf(*a), factor));
  if (!hasShortOffset()) a->hi = 0;
}

void shift(gadr* a, int bits, void (*scale_by)(gadr*, uint32_t)) {
  constexpr int kLargestStep = 30;
  for (; bits > 0; bits -= kLargestStep) scale_by(a, 1U << std::min(bits, kLargestStep));
}

}  // namespace

void gadr_add(gadr* result, gadr a, gadr b) { *result = combine(a, b, std::plus()); }
void gadr_sub(gadr* result, gadr a, gadr b) { *result = combine(a, b, std::minus()); }
void gadr_sub_assign(gadr* a, gadr b) { gadr_sub(a, *a, b); }
void gadr_add_i32(gadr* result, gadr a, int32_t value) { gadr_add_u64(result, a, value); }
void gadr_sub_i32(gadr* result, gadr a, int32_t value) { gadr_sub_u64(result, a, value); }
void gadr_add_u64(gadr* result, gadr a, uint64_t value) {
  *result = gadr_from_u64(significantPart(advanced(a, value)));
}
void gadr_sub_u64(gadr* result, gadr a, uint64_t value) { gadr_add_u64(result, a, -value); }

void gadr_add_assign(gadr* a, gadr b) { *a = gadr_plus(*a, b); }
void gadr_add_assign_i32(gadr* a, int32_t value) { gadr_add_assign_u64(a, value); }
void gadr_sub_assign_i32(gadr* a, int32_t value) { gadr_sub_assign_u64(a, value); }
void gadr_add_assign_u64(gadr* a, uint64_t value) { *a = advanced(*a, value); }
void gadr_sub_assign_u64(gadr* a, uint64_t value) { *a = advanced(*a, -value); }

void gadr_add_assign_if_valid(gadr* a, gadr b) {
  if (gadr_is_valid(*a)) gadr_add_assign(a, b);
}

void gadr_add_assign_i32_if_valid(gadr* a, int32_t value) {
  if (gadr_is_valid(*a)) gadr_add_assign_i32(a, value);
}

gadr gadr_post_inc(gadr* a) { return std::exchange(*a, gadr_plus_uint(*a, 1)); }
gadr gadr_post_dec(gadr* a) { return std::exchange(*a, gadr_minus_uint(*a, 1)); }

gadr gadr_plus(gadr a, gadr b) { return advanced(a, offsetOf(b)); }
gadr gadr_minus(gadr a, gadr b) { return combine(a, b, std::minus()); }
gadr gadr_plus_int(gadr a, int32_t value) { return advanced(a, value); }
gadr gadr_minus_int(gadr a, int32_t value) { return advanced(a, -int64_t{value}); }
gadr gadr_plus_uint(gadr a, uint32_t value) { return advanced(a, value); }
gadr gadr_minus_uint(gadr a, uint32_t value) { return advanced(a, -int64_t{value}); }

int32_t gadr_diff32(gadr a, gadr b) { return static_cast<int32_t>(gadr_diff64(a, b)); }

int64_t gadr_diff64(gadr a, gadr b) {
  const uint64_t difference = offsetOf(gadr_minus(a, b));
  return hasShortOffset() ? static_cast<int16_t>(difference) : static_cast<int64_t>(difference);
}

void gadr_mul_pow2(gadr* a, uint32_t factor) { scale(a, factor, std::multiplies()); }
void gadr_div_pow2(gadr* a, uint32_t factor) { scale(a, factor, std::divides()); }
void gadr_shl(gadr* a, int bits) { shift(a, bits, gadr_mul_pow2); }
void gadr_shr(gadr* a, int bits) { shift(a, bits, gadr_div_pow2); }

gadr gadr_shl_value(gadr a, int bits) {
  gadr_shl(&a, bits);
  return a;
}

gadr gadr_shr_value(gadr a, int bits) {
  gadr_shr(&a, bits);
  return a;
}

void gadr_align_down(gadr* a, uint32_t alignment) {
  if (alignment == 0 || gadr_is_invalid(*a)) return;
  a->lo -= static_cast<uint32_t>(offsetOf(*a)) % alignment;
}

void gadr_align_up(gadr* a, uint32_t alignment) {
  if (alignment == 0 || gadr_is_invalid(*a)) return;
  if (!std::has_single_bit(alignment)) gen_warning("gadr_align_up: expected alignment to be power of 2");
  const uint32_t slack = alignment - 1;
  setOffset(a, (offsetOf(*a) + static_cast<int32_t>(slack)) & ~uint64_t{slack});
}
