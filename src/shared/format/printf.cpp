#include "shared/format/printf.h"

#include <string>

#include "shared/core/allocation.h"
#include "shared/core/fatal.h"
#include "shared/core/varargs.h"
#include "shared/text/duplicate.h"

namespace {

// Lets a lambda be the sink.
template <typename Sink>
int formatInto(Sink sink, const char* format, va_list* arguments, int* error = nullptr) {
  const GenPutChar put = [](int c, void* context) { (*static_cast<Sink*>(context))(static_cast<char>(c)); };
  return gen_fmt_format(&sink, put, format, arguments, error);
}

}  // namespace

int gen_fmt_vformat(void* context, GenPutChar put, const char* format, va_list arguments) {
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
  const auto store = [&](char c) {
    if (stored + 1 < size) buffer[stored++] = c;
  };
  const int length = formatInto(store, format, arguments, on_error ? &error : nullptr);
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
  formatInto([&](char c) { text += c; }, format, &cursor);
  return newCString(text);
}

char* gen_asprintf(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  return gen_vasprintf(format, arguments);
}

char* gen_vasprintf(const char* format, va_list arguments) {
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
  formatInto([&](char c) { written += std::fputc(c, stream) != EOF; }, format, &cursor);
  return written;
}

char* gen_str64(char* buffer, int64_t value, char conversion) {
  constexpr size_t kLongest = sizeof "-9223372036854775808";
  if (!buffer) {
    gen_fatal(1, "gen_str64(): Buffer to fill is NULL");
  } else if (conversion != 'x' && conversion != 'd') {
    gen_fatal(1, "gen_str64(): Unrecognized format character");
  } else {
    gen_snprintf(buffer, kLongest, conversion == 'x' ? "%I64x" : "%I64d", value);
  }
  return buffer;
}
