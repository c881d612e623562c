#pragma once

#include <cstdint>

// Text to number, by the rules of strtoul and its kin but with the same widths on every system. `end` is optional.
// Overflow gives the nearest limit and sets errno to ERANGE; a bad base gives 0 and EINVAL.

// A null `s` gives 0 and a null `*end`.
uint32_t gen_strtoul(const char* s, char** end, int base);

// The same as an int, with an error message when the value is above INT32_MAX.
int gen_strtoul_int(const char* s, char** end, int base);

// These take backspace for white space, and "0x" without a digit for no number. A null `s` is fatal.
int64_t gen_strtoll(const char* s, char** end, int base);
uint64_t gen_strtoull(const char* s, char** end, int base);

// The absolute value; INT64_MIN stays as it is.
int64_t gen_llabs(int64_t x);
