#pragma once

#include "shared/core/messages.h"

// Ways to stop. Each writes its message and then calls the exit hook, so it returns only when that has been replaced.
// Like the messages, they are defined in logging/.

// With code 0 the message has no level.
void gen_fatal(int code, const char* format, ...);
// Adds the text of errno.
void gen_perror_exit(int code, const char* format, ...);

// Internal checks, which are always on and exit with code 1. The second form words the condition itself.
#define GEN_ASSERT(condition) GEN_ASSERT_TEXT(condition, #condition)
#define GEN_ASSERT_TEXT(condition, text) gen_assert(static_cast<bool>(condition), text, __FILE__, __LINE__, 0)

// `expression` may be null, and an `id` other than 0 is shown.
void gen_assert(int condition, const char* expression, const char* file, int line, int id);
void gen_assertf(bool condition, const char* format, ...);

// The text of a failed `gen_assert` has a hook of its own.
extern MessageHook gen_assert_hook;
void gen_assert_output(const char* format, ...);
