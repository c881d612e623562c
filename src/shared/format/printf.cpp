/*
 * Offers the engine as the printf family. formatInto lets a lambda take the runs of output, and
 * the variants differ in where that lambda puts them: a bounded buffer, a growing string or a
 * stream. Functions that take a va_list by value work on a copy, while gen_vsnprintf_checked
 * advances the list it is pointed to.
 */
#include "shared/format/printf.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "shared/core/allocation.h"
#include "shared/core/fatal.h"
#include "shared/core/varargs.h"
#include "shared/text/duplicate.h"

namespace {

// Lets a lambda that takes a run of characters be the sink.
template <typename Sink>
int formatInto(Sink sink, const char* format, va_list* arguments, int* error = nullptr) {
  const GenPutText put = [](const char* text, size_t count, void* context) {
    (*static_cast<Sink*>(context))(std::string_view(text, count));
  };
  // `sink` is a local copy, and its address stays good because the engine does not keep it after
  // returning.
  return gen_fmt_format_text(&sink, put, format, arguments, error);
}

}  // namespace

int gen_fmt_vformat(void* context, GenPutChar put, const char* format, va_list arguments) {
  // On some systems a va_list is an array, which decays to a pointer as a parameter, so its
  // address would have the wrong type. The copy is a real va_list.
  COPY_OF_ARGUMENTS(cursor, arguments);
  return gen_fmt_format(context, put, format, &cursor, nullptr);
}

int gen_snprintf(char* buffer, size_t size, const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  return gen_vsnprintf_checked(buffer, size, format, &arguments, nullptr);
}

int gen_vsnprintf(char* buffer, size_t size, const char* format, va_list arguments) {
  COPY_OF_ARGUMENTS(cursor, arguments);
  return gen_vsnprintf_checked(buffer, size, format, &cursor, nullptr);
}

int gen_vsnprintf_checked(char* buffer, size_t size, const char* format, va_list* arguments, int (*on_error)(int)) {
  size_t stored = 0;
  int error = kFormatOk;
  const auto store = [&](std::string_view run) {
    // `stored` stays at or below size - 1, so the subtraction cannot wrap. With a size of 4,
    // "hello" stores "hel" and the result is still 5.
    const size_t kept = std::min(run.size(), size > 0 ? size - 1 - stored : 0);
    if (kept == 0) return;
    std::memcpy(buffer + stored, run.data(), kept);
    stored += kept;
  };
  // The engine gets a place for the error only when there is a handler, and that is what makes it
  // refuse "%n" and null strings.
  const int length = formatInto(store, format, arguments, on_error ? &error : nullptr);
  // The NUL is written before the handler runs, so the buffer then holds the text up to the
  // failure.
  if (size > 0) buffer[stored] = '\0';
  return on_error && error ? on_error(error) : length;
}

char* gen_strprintf(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  return gen_vstrprintf(format, arguments);
}

char* gen_vstrprintf(const char* format, va_list arguments) {
  COPY_OF_ARGUMENTS(cursor, arguments);
  std::string text;
  // The result is not looked at: after a wide character that cannot be converted, the string holds
  // what came before it.
  formatInto([&](std::string_view run) { text += run; }, format, &cursor);
  return newCString(text);
}

char* gen_asprintf(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  return gen_vasprintf(format, arguments);
}

char* gen_vasprintf(const char* format, va_list arguments) {
  // The test has to come first, since gen_vstrprintf would print a null format as a word.
  if (format) return gen_vstrprintf(format, arguments);
  gen_error("[%s]: Format was NULL (illegal).", "gen_asprintf");
  return nullptr;
}

int gen_fprintf(FILE* stream, const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  return gen_vfprintf(stream, format, arguments);
}

int gen_vfprintf(FILE* stream, const char* format, va_list arguments) {
  if (!stream || !format) return -1;
  COPY_OF_ARGUMENTS(cursor, arguments);
  int written = 0;
  // Counts what the stream took, not what the engine produced, so a short write shows in the
  // result.
  formatInto([&](std::string_view run) { written += static_cast<int>(std::fwrite(run.data(), 1, run.size(), stream)); },
             format, &cursor);
  return written;
}

char* gen_str64(char* buffer, int64_t value, char conversion) {
  // sizeof counts the NUL too, which makes 21 bytes for the longest decimal value.
  constexpr size_t kLongest = sizeof "-9223372036854775808";
  if (!buffer) {
    gen_fatal(1, "gen_str64(): Buffer to fill is NULL");
  } else if (conversion != 'x' && conversion != 'd') {
    gen_fatal(1, "gen_str64(): Unrecognized format character");
  } else {
    // In hexadecimal a negative value shows its 64 bits: -1 gives sixteen 'f's.
    gen_snprintf(buffer, kLongest, conversion == 'x' ? "%I64x" : "%I64d", value);
  }
  return buffer;
}
