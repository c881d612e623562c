#pragma once

#include <cstdarg>

// Diagnostics. Each goes to standard error as "program: level: text", with a newline unless the format ends in one,
// and into the host's log. Formats are those of format/printf.h. Every folder may report, so this is declared here,
// but it is defined in logging/, over the formatter and the host's log.

struct MessageLevel {
  enum : int {
    kNameOnly = 0,
    kDisaster = 1,
    kFatal = 2,
    kError = 3,
    kWarning = 4,
    kInfo = 5,
    kPlain = 6,  // without the program's name
    kCount = 7,
    kWithErrno = 100,  // added to a level, appends the text of errno
  };
};

void gen_error(const char* format, ...);
void gen_warning(const char* format, ...);
void gen_info(const char* format, ...);
void gen_message(const char* format, ...);

// At level fatal and with the text of errno, but the program goes on.
void gen_fatal_errno(const char* format, ...);

using MessageHook = void (*)(int level, const char* format, va_list arguments);
extern MessageHook gen_message_hook;
void gen_default_message_handler(int level, const char* format, va_list arguments);

// What the default handler has written.
struct MessageCounts {
  int by_level[MessageLevel::kCount] = {};
  int total = 0;  // of the levels up to kError
};
extern MessageCounts gen_error_count;

// Plain output, by default to standard error. Returns what the hook does: by default, the result of flushing.
int gen_output(const char* format, ...);
extern int (*gen_output_hook)(const char* format, va_list arguments);
int gen_default_output_handler(const char* format, va_list arguments);
