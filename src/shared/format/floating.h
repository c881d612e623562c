#pragma once

#include "shared/format/field.h"

// The conversions a, e, f and g. A number shows 17 significant digits at most, then zeros: its exact decimal digits,
// rounded half up (where the C library takes an exact tie to the even digit). -0.0 keeps its sign.

// Each returns the length of the field.
int gen_fmt_float_arg(const gen_fmt_spec& spec, va_list* arguments);
int gen_fmt_double(const gen_fmt_spec& spec, double value);

// Writes the sign, if any, and for an infinity or a NaN its word, into 5 bytes. True for those two.
bool gen_fmt_nonfinite(char* buffer, const gen_fmt_spec& spec, double value);

// `sign` is what `gen_fmt_nonfinite` wrote. The conversion 'H' is the fixed form of g.
int gen_fmt_fixed_exp(const char* sign, const gen_fmt_spec& spec, double value);
int gen_fmt_hexfloat(const char* sign, const gen_fmt_spec& spec, double value);

// Writes the magnitude's digits, `n` in all or with `fixed` `n` behind the point, 17 at most and rounded half up there,
// and returns p such that it is 0.d1d2d3... times 10 to the p.
inline constexpr int kDigitBufferBytes = 32;
int gen_dtoa_digits(char* buffer, double value, int n, bool fixed);
