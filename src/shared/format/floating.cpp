/*
 * Turns a double into a field for the conversions a, e, f and g. gen_fmt_double settles the sign,
 * infinities and NaNs first, then sends 'a' to the code that works on the bits and the rest to
 * gen_fmt_fixed_exp. The decimal digits come from gen_dtoa_digits, which takes 20 from
 * std::to_chars and rounds them itself; for 'g' it also runs once beforehand, to find which form
 * and precision to use.
 */
#include "shared/format/floating.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <iterator>
#include <string_view>

#include "shared/text/ascii.h"

namespace {

constexpr int kMostDigits = 17;
constexpr int kDefaultPrecision = 6;
constexpr int kLargestPrecision = 1 << 30;  // leaves room for sums
constexpr int kHexDigits = 13;
// In lower case this is neither 'e' nor 'g', so gen_fmt_fixed_exp takes the fixed form; unlike 'f'
// it drops trailing zeros.
constexpr char kFixedG = 'H';

// Enough correctly rounded digits that rounding at the 17th or an earlier one can only be in doubt when the rest is a 5
// followed by zeros; a double's exact value has no more significant digits than kExactDigits.
constexpr int kSureDigits = 20;
constexpr int kExactDigits = 767;

// Writes the first `count` significant digits of `magnitude` (not 0), correctly rounded, and returns p such that it is
// 0.d1d2d3... times 10 to the p.
int significantDigits(char* out, double magnitude, int count) {
  char text[kExactDigits + sizeof "d.e-324"];
  const char* end = std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific, count - 1).ptr;
  out[0] = text[0];
  std::copy_n(text + 2, count - 1, out + 1);
  const char* exponent = text + count + 2;  // behind "d." and the digits, and the 'e'
  int power = 0;
  // from_chars does not accept a plus sign, so it is skipped. 1234 comes as "1.234...e+03", and
  // the result is 4, for 0.1234 times 10 to the 4.
  std::from_chars(exponent + (*exponent == '+'), end, power);
  return power + 1;
}

// Whether the exact value rounds half up at digit `at` of its `sure` digits.
bool roundsUp(const char* sure, int at, double magnitude) {
  const std::string_view rest(sure + at, kSureDigits - at);
  // A 5 followed by zeros may itself have been rounded up from 4999..., so only then are the exact
  // digits worked out. A zero magnitude has the digit '0' here and gets no further.
  if (rest.front() != '5' || rest.find_first_not_of('0', 1) != rest.npos) return rest.front() >= '5';
  char exact[kExactDigits];
  significantDigits(exact, magnitude, kExactDigits);
  return exact[at] >= '5';
}

// Adds one to the last digit; true when the carry leaves the first, so that all are zeros.
bool increment(char* digits, int count) {
  while (count > 0 && digits[count - 1] == '9') digits[--count] = '0';
  if (count > 0) ++digits[count - 1];
  return count == 0;
}

// The point is the locale's and may be longer than one byte, so it is a piece of its own with its
// own length.
std::string_view decimalPoint(bool wanted) { return wanted ? std::localeconv()->decimal_point : ""; }

int decimalPrecision(const gen_fmt_spec& spec) {
  return std::min(spec.precisionOr(kDefaultPrecision), kLargestPrecision);
}

}  // namespace

int gen_dtoa_digits(char* buffer, double value, int n, bool fixed) {
  // An infinity or a NaN gives the digits of zero.
  const double magnitude = std::isfinite(value) ? std::fabs(value) : 0;
  char sure[kSureDigits];
  std::fill_n(sure, kSureDigits, '0');
  int point = magnitude == 0 ? 0 : significantDigits(sure, magnitude, kSureDigits);

  // From here `n` counts from the first significant digit and can be negative: 0.0004 with 2
  // places has a point of -3, so `n` is -1 and no digit is left, not even by rounding.
  if (fixed) n += point;
  const int kept = std::clamp(n, 0, kMostDigits);
  std::copy_n(sure, kept, buffer);
  int length = kept;
  // With `n` at 0 no digit is kept, but the value may still round up to one: 0.006 with 2 places
  // gives "1" and a point of -1, which is 0.01.
  if (n >= 0 && roundsUp(sure, kept, magnitude) && increment(buffer, kept)) {
    // The order matters: when no digit was kept, both lines write the same byte, and the '1' has
    // to stay.
    buffer[kept] = '0';
    buffer[0] = '1';
    ++point;
    // In the fixed form a carry adds a digit, as the places behind the point stay the same: 9.996
    // with 2 places goes from "999" to "1000". Otherwise the number of digits is kept, as "100".
    if (fixed || kept == 0) ++length;
  }
  buffer[length] = '\0';
  return point;
}

int gen_fmt_fixed_exp(const char* sign, const gen_fmt_spec& spec, double value) {
  const char letter = toAsciiLower(spec.conversion);
  const bool exponential = letter == 'e' || letter == 'g';
  const int precision = decimalPrecision(spec);
  char buffer[kDigitBufferBytes];
  // The exponential form has one digit before the point on top of the precision.
  const int point = gen_dtoa_digits(buffer, value, precision + exponential, !exponential);
  const std::string_view digits = buffer;

  const int whole = exponential ? 1 : std::max(point, 0);
  // These zeros stand between the point and the first digit: 0.005 with 3 places has a point of
  // -2, so two zeros and then "5".
  int zeros = exponential ? 0 : std::clamp(-point, 0, precision);
  // A large number can have fewer digits than places before the point; the fraction is then empty,
  // and putField fills both parts with zeros.
  const std::string_view fraction = digits.substr(std::min<size_t>(whole, digits.size()));
  int fraction_digits = precision - zeros;
  if ((letter == 'g' || spec.conversion == kFixedG) && !spec.alternate) {
    // When only zeros are left, npos + 1 wraps to 0, and the point goes as well.
    fraction_digits = static_cast<int>(fraction.substr(0, fraction_digits).find_last_not_of('0') + 1);
    if (fraction_digits == 0) zeros = 0;
  }

  char exponent[8] = {};
  if (exponential) {
    // The exponent shows at least two digits. It is one less than `point`, because one digit
    // stands before the decimal point. This call re-enters the engine, but only for a character
    // and an integer.
    gen_snprintf(exponent, sizeof exponent, "%c%+03d", isAsciiUpper(spec.conversion) ? 'E' : 'e',
                 value == 0 ? 0 : point - 1);
  }
  return putField(spec, sign,
                  {{whole ? digits : "", std::max(whole, 1)},
                   decimalPoint(zeros + fraction_digits > 0 || spec.alternate),
                   {"", zeros},
                   {fraction, fraction_digits},
                   viewOf(exponent)});
}

int gen_fmt_hexfloat(const char* sign, const gen_fmt_spec& spec, double value) {
  constexpr int kFractionBits = 4 * kHexDigits;
  const auto bits = std::bit_cast<uint64_t>(value);
  const int biased = static_cast<int>(bits >> kFractionBits & 0x7FF);
  // The leading 1 is not stored in a double. Subnormal numbers and zero have none, and show a 0
  // before the point.
  uint64_t mantissa = (bits & ((uint64_t{1} << kFractionBits) - 1)) | uint64_t{biased != 0} << kFractionBits;
  const int power = value == 0 ? 0 : std::max(biased, 1) - 1023;
  int precision = spec.precisionOr(kHexDigits);
  // Adds half a unit of the last digit shown; the digits below are simply not output. A carry may
  // reach the first digit: 1.5 with "%.0a" gives "0x2p+0".
  if (precision < kHexDigits) mantissa += uint64_t{8} << 4 * (kHexDigits - 1 - precision);

  const bool upper = isAsciiUpper(spec.conversion);
  char prefix[4];
  char digits[kHexDigits + 2];
  char exponent[8];
  gen_snprintf(prefix, sizeof prefix, upper ? "%s0X" : "%s0x", sign);
  gen_snprintf(digits, sizeof digits, upper ? "%0*llX" : "%0*llx", kHexDigits + 1, mantissa);
  gen_snprintf(exponent, sizeof exponent, upper ? "P%+d" : "p%+d", power);
  const std::string_view fraction = digits + 1;
  if (!spec.hasPrecision()) precision = static_cast<int>(fraction.find_last_not_of('0') + 1);
  return putField(
      spec, prefix,
      {{digits, 1}, decimalPoint(precision > 0 || spec.alternate), {fraction, precision}, viewOf(exponent)});
}

bool gen_fmt_nonfinite(char* buffer, const gen_fmt_spec& spec, double value) {
  // A NaN shows no minus, whatever its sign bit says.
  const char sign = std::signbit(value) && !std::isnan(value) ? '-' : spec.sign;
  const bool upper = isAsciiUpper(spec.conversion);
  const char* word = std::isnan(value) ? (upper ? "NAN" : "nan") : std::isinf(value) ? (upper ? "INF" : "inf") : "";
  // The precision of 0 or 1 is needed because `sign` is a single character without a NUL.
  gen_snprintf(buffer, sizeof "-inf", "%.*s%s", sign != '\0', &sign, word);
  return *word;
}

int gen_fmt_double(const gen_fmt_spec& spec, double value) {
  gen_fmt_spec chosen = spec;
  char sign[sizeof "-inf"];
  if (gen_fmt_nonfinite(sign, spec, value)) {
    chosen.zero_pad = false;
    // The word is already in the buffer with its sign, so it goes out as a prefix without pieces.
    return putField(chosen, sign, {});
  }
  if (toAsciiLower(spec.conversion) == 'a') return gen_fmt_hexfloat(sign, spec, value);
  if (toAsciiLower(spec.conversion) == 'g') {
    const int significant = std::max(decimalPrecision(spec), 1);
    char digits[kDigitBufferBytes];
    // The choice rests on the rounded value: 999999.5 with 6 digits becomes 1000000, whose point
    // of 7 is more than 6, so it prints as "1e+06". Zero counts as one digit before the point.
    const int point = value == 0 ? 1 : gen_dtoa_digits(digits, value, significant, /*fixed=*/false);
    const bool exponential = point < -3 || point > significant;
    chosen.precision = significant - (exponential ? 1 : point);
    if (!exponential) chosen.conversion = kFixedG;
  }
  return gen_fmt_fixed_exp(sign, chosen, value);
}

int gen_fmt_float_arg(const gen_fmt_spec& spec, va_list* arguments) {
  return gen_fmt_double(spec, va_arg(*arguments, double));
}
