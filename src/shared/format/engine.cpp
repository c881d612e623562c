/*
 * Walks a printf format, passing literal runs straight to the sink and turning what follows a '%'
 * into a gen_fmt_spec, which Formatter sends to the integer, text or floating-point code. One
 * argument list is shared by the whole walk and can only be read forwards, so width, precision and
 * value must be fetched in that order. A conversion returns its length, which is added to the
 * count, or -1, which ends the walk.
 */
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "shared/format/floating.h"
#include "shared/text/ascii.h"

namespace {

using Size = gen_fmt_spec::Size;

// Compares up to the first difference, so nothing beyond the NUL is read.
bool accept(const char*& format, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (format[i] != text[i]) return false;
  }
  // The position moves only on a full match, so after a failed try the caller still stands at the
  // same character.
  format += text.size();
  return true;
}

void parseFlags(const char*& format, gen_fmt_spec& spec) {
  for (;; ++format) {
    switch (*format) {
      case '-': spec.left_justify = true; break;
      case '0': spec.zero_pad = true; break;
      case '#': spec.alternate = true; break;
      case '+': spec.sign = '+'; break;
      // '+' wins over a blank in either order: "% +d" and "%+ d" both show a plus.
      case ' ': spec.sign = spec.sign ? spec.sign : ' '; break;
      default: return;
    }
  }
}

// Without digits the result is 0, so "%.f" means a precision of 0. Digits saturate at INT_MAX, and
// 64 bits hold the step before the cut. Only '*' can give a negative number.
int64_t parseNumber(const char*& format, va_list* arguments) {
  if (accept(format, "*")) return va_arg(*arguments, int);
  int64_t number = 0;
  for (; isAsciiDigit(*format); ++format) number = std::min<int64_t>(number * 10 + (*format - '0'), INT_MAX);
  return number;
}

// "l", "ll", "h", "hh", and for 64 bits "I64", "I", "L", "j", "z" or "t".
void parseSize(const char*& format, gen_fmt_spec& spec) {
  switch (*format) {
    case 'l':
      // A single 'l' leaves the size at int, since it matters only to text; the second one makes
      // it 64 bits.
      spec.wide = true;
      if (accept(++format, "l")) spec.size = Size::k64Bits;
      break;
    case 'h': spec.size = accept(++format, "h") ? Size::kChar : Size::kShort; break;
    case 'I':
      // The result does not matter, because "I" alone means 64 bits as well.
      accept(++format, "64");
      spec.size = Size::k64Bits;
      break;
    case 'L':
    case 'j':
    case 'z':
    case 't':
      ++format;
      spec.size = Size::k64Bits;
      break;
    default: break;
  }
}

// Reads what stands between the '%' and the conversion.
void parseSpec(const char*& format, va_list* arguments, gen_fmt_spec& spec) {
  parseFlags(format, spec);
  const int64_t width = parseNumber(format, arguments);
  // A negative width from '*' means left-justified: -8 becomes a width of 8 with the flag set. In
  // 64 bits even INT_MIN has an absolute value, which is then cut to INT_MAX.
  spec.left_justify |= width < 0;
  spec.width = static_cast<int>(std::min<int64_t>(std::abs(width), INT_MAX));
  if (accept(format, ".")) {
    const int64_t precision = parseNumber(format, arguments);
    // A negative precision from '*' counts as none given, so the default stays.
    if (precision >= 0) spec.precision = static_cast<int>(precision);
  }
  while (*format == ' ') ++format;
  parseSize(format, spec);
  // This is the NUL when the format ends early; the caller has to test for it before it steps on.
  spec.conversion = *format;
}

// A char or short is passed as an int, so it is fetched as one and narrowed afterwards: "%hhd"
// with 200 gives -56, "%hhu" with 456 gives 200.
template <typename Wide, typename Int, typename Short, typename Char>
Wide fetch(Size size, va_list* arguments) {
  if (size == Size::k64Bits) return va_arg(*arguments, Wide);
  const Int value = va_arg(*arguments, Int);
  return size == Size::kChar ? static_cast<Char>(value) : size == Size::kShort ? static_cast<Short>(value) : value;
}

int putInteger(gen_fmt_spec spec, std::string_view prefix, uint64_t magnitude, int base) {
  char buffer[24];
  // Zero yields no digits here. The default precision of 1 supplies its "0", while "%.0d" leaves
  // the field empty. The longest number, 64 bits in octal, takes 22 characters.
  char* end = magnitude ? std::to_chars(buffer, std::end(buffer), magnitude, base).ptr : buffer;
  if (isAsciiUpper(spec.conversion)) std::transform(buffer, end, buffer, toAsciiUpper);
  const std::string_view digits(buffer, end - buffer);
  // '#' in octal asks for one leading zero: 8 has the digits "10", so at least 3 are needed and
  // the result is "010". A precision that is larger already brings the zero.
  const int64_t least = std::ssize(digits) + (base == 8 && spec.alternate);
  // A precision turns the '0' flag off: "%05.3d" with 7 gives two blanks and "007".
  spec.zero_pad &= !spec.hasPrecision();
  return putField(spec, prefix, {{"", std::max<int64_t>(spec.precisionOr(1), least) - std::ssize(digits)}, digits});
}

int putSigned(const gen_fmt_spec& spec, va_list* arguments) {
  const auto value = fetch<int64_t, int, int16_t, int8_t>(spec.size, arguments);
  const char sign = value < 0 ? '-' : spec.sign;
  // The negation is done unsigned, because the lowest int64_t has no positive counterpart.
  return putInteger(spec, {&sign, sign != '\0'}, value < 0 ? -static_cast<uint64_t>(value) : value, 10);
}

int putUnsigned(const gen_fmt_spec& spec, Size size, va_list* arguments, int base) {
  const auto value = fetch<uint64_t, unsigned, uint16_t, uint8_t>(size, arguments);
  // Of the unsigned conversions only the decimal one shows the sign that '+' or a blank asks for.
  if (base == 10) return putInteger(spec, {&spec.sign, spec.sign != '\0'}, value, base);
  const bool prefixed = base == 16 && spec.alternate && value != 0;
  return putInteger(spec, !prefixed ? "" : isAsciiUpper(spec.conversion) ? "0X" : "0x", value, base);
}

// As many whole characters as fit into `limit` bytes; no value when the locale lacks one.
std::optional<std::string> narrow(std::u16string_view wide, size_t limit) {
  std::string text;
  for (const char16_t unit : wide) {
    char bytes[MB_LEN_MAX];
    const int length = std::wctomb(bytes, unit);
    if (length < 0) return std::nullopt;
    // A character that would be split is left out whole: with a limit of 3, two characters of 2
    // bytes each give only the first.
    if (text.size() + length > limit) break;
    text.append(bytes, length);
  }
  return text;
}

// One walk over a format. Each conversion gives its length, or -1 after noting why it fails.
class Formatter {
 public:
  Formatter(va_list* arguments, int* error) : arguments_(arguments), error_(error) {}

  int convert(const gen_fmt_spec& spec, int count_so_far) {
    // Lower-casing serves only the choice; the spec keeps the letter, whose case later decides
    // that of digits, prefix and exponent.
    switch (toAsciiLower(spec.conversion)) {
      case 'd':
      case 'i': return putSigned(spec, arguments_);
      case 'u': return putUnsigned(spec, spec.size, arguments_, 10);
      case 'o': return putUnsigned(spec, spec.size, arguments_, 8);
      case 'x': return putUnsigned(spec, spec.size, arguments_, 16);
      // A pointer is read as 64 bits whatever size the format names, and gets "0x" only with '#'.
      case 'p': return putUnsigned(spec, Size::k64Bits, arguments_, 16);
      case 'c': return putCharacter(spec);
      case 's': return putString(spec);
      case 'n': return storeCount(spec.size, count_so_far);
      case 'a':
      case 'e':
      case 'f':
      case 'g': return gen_fmt_float_arg(spec, arguments_);
      // An unknown letter prints itself and takes no argument. This is also how "%%" gives a
      // percent sign.
      default: return putField(spec, "", {std::string_view(&spec.conversion, 1)});
    }
  }

 private:
  int fail(GenFormatError code) {
    if (error_) *error_ = code;
    return -1;
  }

  int putWide(const gen_fmt_spec& spec, std::u16string_view wide, size_t limit) {
    // The whole text is converted before any of it is output, so a failure leaves no part of the
    // field in the sink.
    const std::optional<std::string> text = narrow(wide, limit);
    return text ? putField(spec, "", {std::string_view(*text)}) : fail(kFormatBadWideCharacter);
  }

  int putCharacter(const gen_fmt_spec& spec) {
    const int value = va_arg(*arguments_, int);
    const auto unit = static_cast<char16_t>(value);
    const auto byte = static_cast<char>(value);
    return spec.wide ? putWide(spec, {&unit, 1}, SIZE_MAX) : putField(spec, "", {std::string_view(&byte, 1)});
  }

  int putString(gen_fmt_spec spec) {
    // Text is filled up with blanks even under the '0' flag.
    spec.zero_pad = false;
    const void* text = va_arg(*arguments_, const void*);
    // A null string is an error only for a caller that asked for error codes; for others it prints
    // as a word, in narrow characters even for "%ls".
    if (!text && error_) return fail(kFormatNullString);
    if (!text || !spec.wide) {
      return putField(spec, "", {viewOf(text ? static_cast<const char*>(text) : "(null)", spec.precisionOr(-1))});
    }
    // With a precision the text need not be terminated.
    const auto* units = static_cast<const char16_t*>(text);
    // The precision limits units here and bytes in narrow. As a unit gives at least one byte, no
    // more units than that can be needed.
    const size_t limit = spec.precisionOr(INT_MAX);
    size_t length = 0;
    while (length < limit && units[length]) ++length;
    return putWide(spec, {units, length}, limit);
  }

  int storeCount(Size size, int count) {
    // This comes before the pointer is fetched, so a caller that asked for errors has nothing
    // written through it.
    if (error_) return fail(kFormatStoresCount);
    void* place = va_arg(*arguments_, void*);
    switch (size) {
      case Size::kChar: *static_cast<int8_t*>(place) = static_cast<int8_t>(count); break;
      case Size::kShort: *static_cast<int16_t*>(place) = static_cast<int16_t>(count); break;
      case Size::kInt: *static_cast<int*>(place) = count; break;
      case Size::k64Bits: *static_cast<int64_t*>(place) = count; break;
    }
    return 0;
  }

  va_list* arguments_;
  int* error_;
};

}  // namespace

int gen_fmt_format(void* context, GenPutChar put, const char* format, va_list* arguments, int* error) {
  struct EachCharacter {
    void* context;
    GenPutChar put;
  } each{context, put};
  // A lambda without captures converts to a plain function pointer, so the character sink and its
  // context travel behind the `void*`. `each` can live on the stack because the engine is done
  // with it on return.
  const GenPutText put_each = [](const char* text, size_t count, void* sink) {
    const auto& [context, put] = *static_cast<EachCharacter*>(sink);
    for (size_t i = 0; i < count; ++i) put(text[i], context);
  };
  return gen_fmt_format_text(&each, put ? put_each : nullptr, format, arguments, error);
}

int gen_fmt_format_text(void* context, GenPutText put, const char* format, va_list* arguments, int* error) {
  if (error) *error = kFormatOk;
  Formatter formatter(arguments, error);
  int count = 0;
  // The count stops at INT_MAX instead of overflowing.
  const auto add = [&](int64_t length) { count += static_cast<int>(std::min<int64_t>(length, INT_MAX - count)); };
  for (format = format ? format : "(null)"; *format;) {
    if (*format != '%') {
      const size_t literal = std::strcspn(format, "%");
      if (put) put(format, literal, context);
      format += literal;
      add(static_cast<int64_t>(literal));
      continue;
    }
    gen_fmt_spec spec{.context = context, .put = put};
    parseSpec(++format, arguments, spec);
    // A format that ends inside a conversion, as "ab%5" does, ends the walk with the count so far.
    // Going on would step past the NUL.
    if (!spec.conversion) break;
    const int length = formatter.convert(spec, count);
    // What went to the sink before the failure stays there.
    if (length < 0) return -1;
    add(length);
    ++format;
  }
  return count;
}
