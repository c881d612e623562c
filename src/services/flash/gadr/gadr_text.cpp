#include "services/flash/gadr/gadr_text.h"

#include <string>
#include <utility>

#include "services/flash/gadr/gadr_bits.h"
#include "shared/core/allocation.h"
#include "shared/core/fatal.h"
#include "shared/core/messages.h"
#include "shared/core/scratch.h"
#include "shared/format/printf.h"
#include "shared/text/ascii.h"
#include "shared/text/numbers.h"

using namespace gadr_bits;

namespace {

constexpr int kHalfBytes = 4;
constexpr int kHalfDigits = 2 * kHalfBytes;

bool isBlank(char c) { return c == ' ' || (c >= '\b' && c <= '\r'); }
bool isHexDigit(char c) { return digitValue(c, 16) >= 0; }

// Shifts the digits of one half into `*value`.
const char* parseGroup(const char* text, uint64_t* value) {
  for (int i = 0; i < kHalfDigits && isHexDigit(*text); ++i) *value = *value << 4 | digitValue(*text++, 16);
  return text;
}

// Collects the digits of a run of digits and separators, and returns its end.
const char* collectDigits(const char* text, char separator, std::string* digits) {
  for (; isHexDigit(*text) || *text == separator; ++text) {
    if (*text != separator) *digits += *text;
  }
  return text;
}

uint32_t lowBytes(uint32_t half, int count) { return half & (UINT32_MAX >> 8 * (kHalfBytes - count)); }

char* scratchText() {
  constexpr int kSlots = 16;  // enough for all addresses of one message
  return static_cast<char*>(gen_scratch_buffer(kSlots, kGadrTextSize));
}

char* formatHalf(char* buffer, uint32_t half, int digits) {
  gen_snprintf(buffer, kGadrTextSize, "0x%0*x", digits, half);
  return buffer;
}

char* formatHalves(char* buffer, gadr address, int hi_digits, char separator) {
  const char between[] = {separator, '\0'};
  gen_snprintf(buffer, kGadrTextSize, "0x%0*x%s%08x", hi_digits, address.hi, between, address.lo);
  return buffer;
}

}  // namespace

const char* gadr_parse_hex(const char* text, uint32_t* lo, uint32_t* hi) {
  while (isBlank(*text)) ++text;
  if (text[0] == '0' && toAsciiLower(text[1]) == 'x') text += 2;
  uint64_t value = 0;
  const char* end = parseGroup(text, &value);
  if (end - text == kHalfDigits) end = parseGroup(*end == '_' ? end + 1 : end, &value);
  *lo = gadr_from_u64(value).lo;
  *hi = gadr_from_u64(value).hi;
  return end;
}

const char* gadr_scan(const char* text, uint32_t scale, gadr* address) {
  // Only the modes that divide need a scale other than 0; the 64-bit mode reports any but 1.
  if (!gadr_mode_is_64bit()) {
    GEN_ASSERT(scale != 0);
    if (scale == 0) return text;
  }
  const char* end = gadr_parse_hex(text, &address->lo, &address->hi);
  if (!gadr_mode_is_64bit()) {
    *address = gadr_from_u64(address->lo / scale & offsetMask());
  } else if (scale != 1) {
    gen_error("[gadr_scan]: illegal scale factor");
  }
  return end;
}

bool gadr_scan_next(const char** cursor, uint32_t scale, gadr* address) {
  const char* start = std::exchange(*cursor, gadr_scan(*cursor, scale, address));
  return *cursor != start;
}

const char* gadr_from_string(gadr* address, const char* text, char separator) {
  if (!text) {
    gadr_set_invalid(address);
    return nullptr;
  }
  if (text[0] == '0' && text[1] == 'x') {
    std::string digits;
    const char* end = collectDigits(text + 2, separator ? separator : '_', &digits);
    if (digits.size() > kHalfDigits) {
      const size_t split = digits.size() - kHalfDigits;
      address->lo = gen_strtoul(&digits[split], nullptr, 16);
      address->hi = gen_strtoul(digits.substr(0, split).c_str(), nullptr, 16);
      return end;
    }
  }
  char* end = nullptr;
  *address = gadr_from_u32(gen_strtoul(text, &end, 0));
  return end;
}

char* gadr_format(gadr address, char* buffer, int width, char separator) {
  if (address.hi != 0 && width <= kHalfBytes) return formatHalves(buffer, address, 1, separator);
  if (width == 0) {
    gen_snprintf(buffer, kGadrTextSize, "%#x", address.lo);
    return buffer;
  }
  if (width < 0 || width > 2 * kHalfBytes) width = 2 * kHalfBytes;
  if (width <= kHalfBytes) return formatHalf(buffer, lowBytes(address.lo, width), 2 * width);
  const int hi_bytes = width - kHalfBytes;
  return formatHalves(buffer, {address.lo, lowBytes(address.hi, hi_bytes)}, 2 * hi_bytes, separator);
}

char* gadr_to_new_string(gadr address, int width) {
  return gadr_format(address, gen_alloc<char>(kGadrTextSize), width, '\0');
}

const char* gadr_to_string_sep(gadr address, int width, char separator) {
  return gadr_format(address, scratchText(), width, separator);
}

const char* gadr_to_string(gadr address, int width, char separator) {
  return width == 0 && gadr_is_zero(address) ? "0x0" : gadr_to_string_sep(address, width, separator);
}

const char* gadr_print_fixed(gadr address) {
  const gadr shown = gadr_from_u64(significantPart(address));
  if (gadr_mode_is_64bit()) return formatHalves(scratchText(), shown, kHalfDigits, '_');
  const bool offset_alone = hasShortOffset() && segmentOf(shown) == 0;
  return formatHalf(scratchText(), shown.lo, offset_alone ? kHalfDigits / 2 : kHalfDigits);
}

const char* gadr_print(gadr address) {
  const gadr shown = gadr_from_u64(significantPart(address));
  return shown.hi != 0 ? formatHalves(scratchText(), shown, 1, '_') : formatHalf(scratchText(), shown.lo, 1);
}
