/*
 * Converts bytes to hex text and back, low nibble first in both directions.
 */
#include "shared/text/hex_text.h"

#include <algorithm>
#include <span>

#include "shared/core/allocation.h"
#include "shared/text/ascii.h"

char* gen_bytes_to_hex(const void* bytes, int n) {
  const std::span source(static_cast<const uint8_t*>(bytes), std::max(n, 0));
  // The extra byte ends the text and is not written below, so it must come zeroed.
  char* text = gen_alloc<char>(2 * source.size() + 1);
  char* out = text;
  for (const uint8_t byte : source) {
    *out++ = kHexDigits[byte & 0xF];
    *out++ = kHexDigits[byte >> 4];
  }
  return text;
}

uint8_t* gen_hex_to_bytes(const char* text, int* count) {
  *count = static_cast<int>(viewOf(text).size() / 2);
  // Null means failure, so an empty text gets a block too.
  Owned<uint8_t[]> bytes(gen_alloc<uint8_t>(std::max(*count, 1)));
  for (int i = 0; i < *count; ++i) {
    const int low = gen_hexdigit_value(*text++);
    const int high = gen_hexdigit_value(*text++);
    // `bytes` frees the block here, while *count keeps the number of pairs.
    if (low < 0 || high < 0) return nullptr;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return bytes.release();
}

// The comparison refuses values outside char's range: 0x130 would otherwise narrow to 0x30, the
// digit '0'.
int gen_hexdigit_value(int c) { return c == static_cast<char>(c) ? digitValue(static_cast<char>(c), 16) : -1; }
