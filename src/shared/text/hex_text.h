#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The eight hex digits of `value` as the bytes of a word, most significant first in memory: each nibble is spread into
// a byte of its own, and each byte becomes its digit without a branch.
inline uint64_t digitWord(uint32_t value) {
  static_assert(std::endian::native == std::endian::little, "the first digit is the low byte");
  uint64_t nibbles = value;
  nibbles = (nibbles | nibbles << 16) & 0x0000FFFF0000FFFF;
  nibbles = (nibbles | nibbles << 8) & 0x00FF00FF00FF00FF;
  nibbles = (nibbles | nibbles << 4) & 0x0F0F0F0F0F0F0F0F;  // byte i holds nibble i
  const uint64_t letters = ((nibbles + 0x0606060606060606) >> 4) & 0x0101010101010101;
  const uint64_t digits = nibbles + 0x3030303030303030 + letters * ('a' - '0' - 10);
  return __builtin_bswap64(digits);
}
}  // namespace hex_detail

// Writes the lowest `digits` hex digits of `value`, lower-case and most significant first, and returns the position
// after them.
constexpr char* gen_put_hex_digits(char* out, uint64_t value, size_t digits) {
  size_t i = digits;
  for (; i >= 2; i -= 2, value >>= 8) std::copy_n(hex_detail::kDigitPairs[value & 0xFF].data(), 2, out + i - 2);
  if (i == 1) out[0] = kHexDigits[value & 0xF];
  return out + digits;
}

// The same, `digits` being 1 to 16, written a word at a time: it may write zeros into the seven bytes after the digits,
// which the caller must own.
inline char* gen_put_hex_digits_in_words(char* out, uint64_t value, size_t digits) {
  const auto put = [&out](uint32_t half, size_t count) {
    const uint64_t word = hex_detail::digitWord(half) >> (8 * (8 - count));
    std::memcpy(out, &word, sizeof word);
    out += count;
  };
  if (digits > 8) put(static_cast<uint32_t>(value >> 32), digits - 8);
  put(static_cast<uint32_t>(value), std::min<size_t>(digits, 8));
  return out;
}

// Bytes as hex text, each with its LOW nibble first: 0x1F is "f1". Stored data depends on that order.

// Lower-case digits. The caller frees the text.
[[nodiscard]] char* gen_bytes_to_hex(const void* bytes, int n);

// `*count` receives the number of digit pairs; an odd last digit is ignored. Null when a pair is not hex. The caller
// frees the bytes.
[[nodiscard]] uint8_t* gen_hex_to_bytes(const char* text, int* count);

// The value of a hex digit of either case; -1 for any other character.
int gen_hexdigit_value(int c);
