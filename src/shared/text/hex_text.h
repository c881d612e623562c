#pragma once

#include <cstdint>
#include <string_view>

// The lower-case hex digits, by value.
inline constexpr std::string_view kHexDigits = "0123456789abcdef";

// Bytes as hex text, each with its LOW nibble first: 0x1F is "f1". Stored data depends on that order.

// Lower-case digits. The caller frees the text.
[[nodiscard]] char* gen_bytes_to_hex(const void* bytes, int n);

// `*count` receives the number of digit pairs; an odd last digit is ignored. Null when a pair is not hex. The caller
// frees the bytes.
[[nodiscard]] uint8_t* gen_hex_to_bytes(const char* text, int* count);

// The value of a hex digit of either case; -1 for any other character.
int gen_hexdigit_value(int c);
