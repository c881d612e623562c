#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The library's own printf, the same on every system. "%ld" is 32 bits; "%lld", "%I64d" and "%zd" are 64; a null
// string prints as "(null)"; "%ls" takes 16-bit characters. An argument list is copied, so the caller's can be used
// again.

// Gets each character of the output. With a null one the engine only counts.
using GenPutChar = void (*)(int c, void* context);
// The same for a run of `count` characters, which are not terminated.
using GenPutText = void (*)(const char* text, size_t count, void* context);

enum GenFormatError : int {
  kFormatOk = 0,
  kFormatStoresCount = 1,  // "%n"
  kFormatNullString = 2,
  kFormatBadWideCharacter = 3,
};

// Returns the length of the whole output, or -1 for a wide character that the locale lacks. With `error`, which says
// why, "%n" and a null string fail too. It advances `*arguments`.
int gen_fmt_format(void* context, GenPutChar put, const char* format, va_list* arguments, int* error);
int gen_fmt_format_text(void* context, GenPutText put, const char* format, va_list* arguments, int* error);
int gen_fmt_vformat(void* context, GenPutChar put, const char* format, va_list arguments);

// Store what fits, always with a NUL unless `size` is 0, and return the length of the whole output. With `on_error`,
// what the engine refuses gives that function's result.
int gen_snprintf(char* buffer, size_t size, const char* format, ...);
int gen_vsnprintf(char* buffer, size_t size, const char* format, va_list arguments);
int gen_vsnprintf_checked(char* buffer, size_t size, const char* format, va_list* arguments, int (*on_error)(int code));

// A new string, which the caller frees. A null format gives "(null)" here,
[[nodiscard]] char* gen_strprintf(const char* format, ...);
[[nodiscard]] char* gen_vstrprintf(const char* format, va_list arguments);
// and an error and null here.
[[nodiscard]] char* gen_asprintf(const char* format, ...);
[[nodiscard]] char* gen_vasprintf(const char* format, va_list arguments);

// The number of characters written; -1 for a null stream or format.
int gen_fprintf(FILE* stream, const char* format, ...);
int gen_vfprintf(FILE* stream, const char* format, va_list arguments);

// Writes `value` as 'x' or 'd' says into `buffer`, which holds 21 bytes, and returns that. Anything else is fatal.
char* gen_str64(char* buffer, int64_t value, char conversion);
