#pragma once

#include <cstdint>

// A target address. How much of it counts depends on the process-wide mode (gadr_mode.h): in the 16-bit modes the low
// half of `lo` is the offset and its high half the segment.
struct gadr {
  uint32_t lo = 0;
  uint32_t hi = 0;
};

// Construction and conversion, whatever the mode.

constexpr gadr gadr_from_u32(uint32_t value) { return {value, 0}; }
constexpr gadr gadr_from_u64(uint64_t value) {
  return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}
constexpr uint64_t gadr_to_u64(gadr address) { return uint64_t{address.hi} << 32 | address.lo; }

constexpr void gadr_zero(gadr* address) { *address = {}; }
constexpr void gadr_copy(gadr* destination, gadr source) { *destination = source; }

// The invalid address is all ones. Returns `address`.
constexpr gadr* gadr_set_invalid(gadr* address) {
  *address = gadr_from_u64(UINT64_MAX);
  return address;
}

// In the 64-bit mode, widens an address whose `hi` is 0 as a signed number.
void gadr_sign_extend(gadr* address);

// Predicates. An address is invalid when the offset, `lo` or the whole value (by the mode) is all ones.

bool gadr_is_zero(gadr address);
bool gadr_is_nonzero(gadr address);
bool gadr_is_invalid(gadr address);
bool gadr_is_valid(gadr address);
bool gadr_is_zero_or_invalid(gadr address);
bool gadr_is_nonzero_valid(gadr address);

// Whether the address fits the mode, as the invalid address always does. When it does not, `hi` is cleared.
bool gadr_validate(gadr* address, bool warn);

// Unsigned comparison of what counts in the mode, a segment included. The three-way forms give -1, 0 or 1.

int gadr_compare(gadr a, gadr b);
int gadr_compare_u64(gadr a, uint64_t value);
int gadr_compare_u32(gadr a, uint32_t value);
bool gadr_less(gadr a, gadr b);
bool gadr_less_equal(gadr a, gadr b);
bool gadr_less_u32(gadr a, uint32_t value);
bool gadr_less_equal_u32(gadr a, uint32_t value);
bool gadr_equal(gadr a, gadr b);
bool gadr_not_equal(gadr a, gadr b);

// Below the 64-bit mode these go by `lo`, and the first two clear `hi`. The plain 16-bit mode also reports an error.

void gadr_min(gadr* result, gadr a, gadr b);
void gadr_max(gadr* result, gadr a, gadr b);
const gadr& gadr_min_ref(const gadr& a, const gadr& b);
const gadr& gadr_max_ref(const gadr& a, const gadr& b);
