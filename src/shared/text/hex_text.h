#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The lower-case hex digits, by value.
inline constexpr std::string_view kHexDigits = "0123456789abcdef";

namespace hex_detail {
// The two digits of each byte value.
inline constexpr auto kDigitPairs = [] {
  std::array<std::array<char, 2>, 256> pairs{};
  for (size_t value = 0; value < pairs.size(); ++value)
    pairs[value] = {kHexDigits[value >> 4], kHexDigits[value & 0xF]};
  return pairs;
}();
}  // namespace hex_detail

// Writes the lowest `digits` hex digits of `value`, lower-case and most significant first, and returns the position
// after them.
constexpr char* gen_put_hex_digits(char* out, uint64_t value, size_t digits) {
  size_t i = digits;
  for (; i >= 2; i -= 2, value >>= 8) std::copy_n(hex_detail::kDigitPairs[value & 0xFF].data(), 2, out + i - 2);
  if (i == 1) out[0] = kHexDigits[value & 0xF];
  return out + digits;
}

// Bytes as hex text, each with its LOW nibble first: 0x1F is "f1". Stored data depends on that order.

// Lower-case digits. The caller frees the text.
[[nodiscard]] char* gen_bytes_to_hex(const void* bytes, int n);

// `*count` receives the number of digit pairs; an odd last digit is ignored. Null when a pair is not hex. The caller
// frees the bytes.
[[nodiscard]] uint8_t* gen_hex_to_bytes(const char* text, int* count);

// The value of a hex digit of either case; -1 for any other character.
int gen_hexdigit_value(int c);
