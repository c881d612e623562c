#pragma once

#include <cstddef>
#include <cstdint>

#include "services/flash/gadr/gadr.h"

// Parsing. A position that is returned lies behind what was read.

// Blanks, an optional "0x" and up to 16 hexadecimal digits; a "_" may follow the eighth.
const char* gadr_parse_hex(const char* text, uint32_t* lo, uint32_t* hi);

// The same, cut to the mode and divided by `scale`, which must not be 0. The 64-bit mode does not scale, and reports a
// scale other than 1, 0 included, as an error.
const char* gadr_scan(const char* text, uint32_t scale, gadr* address);

// The same at `*cursor`, which moves on; false when nothing was read.
[[nodiscard]] bool gadr_scan_next(const char** cursor, uint32_t scale, gadr* address);

// A 32-bit number in C syntax, or "0x" and more than 8 digits, among which `separator` (0 for "_") may stand. A null
// text gives the invalid address and null.
const char* gadr_from_string(gadr* address, const char* text, char separator);

// Printing. `width` counts bytes; 0 means no leading zeros, and a width up to 4 never hides a `hi`. A `separator` other
// than 0 stands between the halves. A `const char*` result lives in the ring of scratch buffers.

inline constexpr size_t kGadrTextSize = 56;

// `buffer` holds kGadrTextSize bytes, and is returned. Zero without a width is "0".
char* gadr_format(gadr address, char* buffer, int width, char separator);
// The caller frees it.
[[nodiscard]] char* gadr_to_new_string(gadr address, int width);
const char* gadr_to_string_sep(gadr address, int width, char separator);
// Zero without a width is "0x0".
const char* gadr_to_string(gadr address, int width, char separator);

// What counts in the mode, with and without leading zeros.
const char* gadr_print_fixed(gadr address);
const char* gadr_print(gadr address);
