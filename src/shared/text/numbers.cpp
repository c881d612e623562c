/*
 * Reads digits into a magnitude, a sign and a sticky overflow flag with one shared parser, and
 * lets the result type of each conversion decide what fits. The public functions handle a null
 * text first, because the parser reads its text at once, then pick a dialect. Failures write
 * errno, but success does not clear it, so a caller that tests errno has to reset it beforehand.
 */
#include "shared/text/numbers.h"

#include <cerrno>
#include <limits>

#include "shared/core/fatal.h"
#include "shared/core/messages.h"
#include "shared/text/ascii.h"

namespace {

constexpr int kMaxBase = 36;

// The 64-bit conversions take backspace for white space, and "0x" for a prefix even when no digit follows it.
enum class Dialect { kStandard, kWide };

struct Number {
  uint64_t magnitude = 0;
  bool negative = false;
  bool overflow = false;

  bool exceeds(uint64_t limit) const { return overflow || magnitude > limit; }
  uint64_t twosComplement() const { return negative ? 0 - magnitude : magnitude; }
};

const char* skipWhiteSpace(const char* at, Dialect dialect) {
  const char first_control = dialect == Dialect::kWide ? '\b' : '\t';
  while (*at == ' ' || (*at >= first_control && *at <= '\r')) ++at;
  return at;
}

bool hasHexPrefix(const char* at, Dialect dialect) {
  return at[0] == '0' && toAsciiLower(at[1]) == 'x' && (dialect == Dialect::kWide || digitValue(at[2], 16) >= 0);
}

Number parse(const char* s, char** end, int base, Dialect dialect) {
  Number number;
  // Set before anything can fail: a bad base or a text without digits leaves `*end` at the start,
  // ahead of white space and sign.
  if (end) *end = const_cast<char*>(s);
  if (base != 0 && (base < 2 || base > kMaxBase)) {
    errno = EINVAL;
    return number;
  }

  const char* at = skipWhiteSpace(s, dialect);
  if (*at == '-' || *at == '+') number.negative = *at++ == '-';
  // In the standard dialect "0x" without a hex digit is read as the number 0, and `*end` stops at
  // the x. The wide dialect skips the prefix, finds no digit and leaves `*end` at `s`.
  if ((base == 0 || base == 16) && hasHexPrefix(at, dialect)) {
    base = 16;
    at += 2;
  } else if (base == 0) {
    base = *at == '0' ? 8 : 10;
  }

  const char* digits = at;
  for (int digit = 0; (digit = digitValue(*at, base)) >= 0; ++at) {
    // Digits are consumed even after an overflow, so that `*end` lands behind the whole number.
    number.overflow |= __builtin_mul_overflow(number.magnitude, base, &number.magnitude);
    number.overflow |= __builtin_add_overflow(number.magnitude, digit, &number.magnitude);
  }
  if (end && at != digits) *end = const_cast<char*>(at);
  return number;
}

template <typename T>
T outOfRange(T limit) {
  errno = ERANGE;
  return limit;
}

template <typename T>
T toUnsigned(const Number& number) {
  constexpr T kMax = std::numeric_limits<T>::max();
  // The limit applies to the magnitude, before the sign: as 32 bits "-1" is in range and gives
  // 4294967295.
  return number.exceeds(kMax) ? outOfRange(kMax) : static_cast<T>(number.twosComplement());
}

}  // namespace

uint32_t gen_strtoul(const char* s, char** end, int base) {
  if (s) return toUnsigned<uint32_t>(parse(s, end, base, Dialect::kStandard));
  if (end) *end = nullptr;
  return 0;
}

int gen_strtoul_int(const char* s, char** end, int base) {
  const uint32_t value = gen_strtoul(s, end, base);
  if (value > INT32_MAX) gen_error("result of strtoul() call truncated");
  return static_cast<int>(value);
}

int64_t gen_strtoll(const char* s, char** end, int base) {
  if (!s) {
    gen_fatal(1, "gen_strtoll(): str is NULL");
    return 0;
  }
  const Number number = parse(s, end, base, Dialect::kWide);
  const int64_t limit = number.negative ? INT64_MIN : INT64_MAX;
  // As unsigned, INT64_MIN is 2^63, one more than INT64_MAX, so "-9223372036854775808" still fits.
  return number.exceeds(static_cast<uint64_t>(limit)) ? outOfRange(limit)
                                                      : static_cast<int64_t>(number.twosComplement());
}

uint64_t gen_strtoull(const char* s, char** end, int base) {
  if (!s) {
    gen_fatal(1, "gen_strtoull(): str is NULL");
    return 0;
  }
  return toUnsigned<uint64_t>(parse(s, end, base, Dialect::kWide));
}

// Subtracts as unsigned, because negating INT64_MIN as a signed number would overflow.
int64_t gen_llabs(int64_t x) { return x < 0 ? static_cast<int64_t>(0 - static_cast<uint64_t>(x)) : x; }
