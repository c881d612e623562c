#pragma once

#include <cstdint>

#include "services/flash/gadr/gadr.h"

// A range runs from its start up to, not including, its end. One whose end lies below its start wraps around the top of
// the address space. It is valid when it covers less than half of that space or, in the 64-bit mode, when it runs from
// the last 4 GiB into the first.

// -1 below the range, 0 inside it, 1 at or above its end; the gap of a wrapping range counts as below. An address that
// an invalid range would hold draws a warning, and is not inside.
int gadr_classify(gadr address, gadr start, gadr end);
int gadr_classify_u32(gadr address, uint32_t start, uint32_t end);
int gadr_classify_size(gadr address, gadr start, int32_t size);
int gadr_classify_size64(gadr address, gadr start, uint64_t size);
int gadr_classify_u32_size(gadr address, uint32_t start, uint32_t size);

inline bool gadr_in_range(gadr address, gadr start, gadr end) { return gadr_classify(address, start, end) == 0; }
inline bool gadr_below_range(gadr address, gadr start, gadr end) { return gadr_classify(address, start, end) < 0; }
inline bool gadr_above_range(gadr address, gadr start, gadr end) { return gadr_classify(address, start, end) > 0; }

bool gadr_range_is_valid(gadr start, gadr end);
inline bool gadr_range_is_invalid(gadr start, gadr end) { return !gadr_range_is_valid(start, end); }
