#pragma once

#include <cstdint>

#include "services/flash/gadr/gadr.h"

// Arithmetic wraps at the width of the mode, and never carries from an offset into a segment.

// These clear the bits that the mode does not use. Between two addresses, the segments take part on their own.
void gadr_add(gadr* result, gadr a, gadr b);
void gadr_sub(gadr* result, gadr a, gadr b);
void gadr_sub_assign(gadr* a, gadr b);
void gadr_add_i32(gadr* result, gadr a, int32_t value);
void gadr_sub_i32(gadr* result, gadr a, int32_t value);
void gadr_add_u64(gadr* result, gadr a, uint64_t value);
void gadr_sub_u64(gadr* result, gadr a, uint64_t value);

// These change the offset and leave every other bit alone.
void gadr_add_assign(gadr* a, gadr b);
void gadr_add_assign_i32(gadr* a, int32_t value);
void gadr_sub_assign_i32(gadr* a, int32_t value);
void gadr_add_assign_u64(gadr* a, uint64_t value);
void gadr_sub_assign_u64(gadr* a, uint64_t value);
void gadr_add_assign_if_valid(gadr* a, gadr b);
void gadr_add_assign_i32_if_valid(gadr* a, int32_t value);

// Return the old value.
gadr gadr_post_inc(gadr* a);
gadr gadr_post_dec(gadr* a);

// The `assign` forms on a copy.
gadr gadr_plus(gadr a, gadr b);
gadr gadr_minus(gadr a, gadr b);
gadr gadr_plus_int(gadr a, int32_t value);
gadr gadr_minus_int(gadr a, int32_t value);
gadr gadr_plus_uint(gadr a, uint32_t value);
gadr gadr_minus_uint(gadr a, uint32_t value);

// On all 64 bits, whatever the mode. A negative number converts to the operand with the same effect.
constexpr gadr gadr_plus_raw64(gadr a, uint64_t value) { return gadr_from_u64(gadr_to_u64(a) + value); }
constexpr gadr gadr_minus_raw64(gadr a, uint64_t value) { return gadr_from_u64(gadr_to_u64(a) - value); }

// a - b. A 16-bit difference is signed; a 32-bit one is not, in the 64-bit form.
int32_t gadr_diff32(gadr a, gadr b);
int64_t gadr_diff64(gadr a, gadr b);

// Bit operations, whatever the mode. A 32-bit operand leaves `hi` alone.
constexpr void gadr_and(gadr* a, gadr b) { *a = {a->lo & b.lo, a->hi & b.hi}; }
constexpr void gadr_or(gadr* a, gadr b) { *a = {a->lo | b.lo, a->hi | b.hi}; }
constexpr void gadr_and_u32(gadr* a, uint32_t value) { a->lo &= value; }
constexpr void gadr_or_u32(gadr* a, uint32_t value) { a->lo |= value; }
constexpr gadr gadr_masked(gadr a, uint32_t value) { return {a.lo & value, a.hi}; }

// Scale the offset; below the 64-bit mode, only that of a valid address. In the 64-bit mode only the highest bit of
// `factor` counts. A factor of 0 or 1 changes nothing.
void gadr_mul_pow2(gadr* a, uint32_t factor);
void gadr_div_pow2(gadr* a, uint32_t factor);
void gadr_shl(gadr* a, int bits);
void gadr_shr(gadr* a, int bits);
gadr gadr_shl_value(gadr a, int bits);
gadr gadr_shr_value(gadr a, int bits);

// An alignment of 0 and an invalid address change nothing. Aligning up warns unless it is to a power of two.
void gadr_align_down(gadr* a, uint32_t alignment);
void gadr_align_up(gadr* a, uint32_t alignment);
