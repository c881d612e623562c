#include "shared/core/fatal.h"

#include "shared/core/allocation.h"
#include "shared/core/exit.h"
#include "shared/core/program.h"
#include "shared/core/varargs.h"
#include "shared/format/printf.h"
#include "shared/text/ascii.h"
#include "shared/text/concatenate.h"

constinit MessageHook gen_assert_hook = gen_default_message_handler;

namespace {

void stopAfterAssertion() {
  gen_crash_dump(nullptr, "encountered an assertion failure");
  gen_exit_hook(1, nullptr);
}

}  // namespace

void gen_fatal(int code, const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  gen_message_hook(code ? MessageLevel::kFatal : MessageLevel::kNameOnly, format, arguments);
  gen_exit_hook(code, nullptr);
}

void gen_perror_exit(int code, const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  gen_crash_reason("PERROR_EXIT", 0);
  gen_message_hook(MessageLevel::kWithErrno + MessageLevel::kFatal, format, arguments);
  gen_exit_hook(code, nullptr);
}

void gen_assert(int condition, const char* expression, const char* file, int line, int id) {
  if (condition) return;
  const char* program = viewOf(gen_getprogname()).data();
  const char* in = *program ? " in " : "";
  gen_crash_reason("ASSERT", 0);
  char id_text[32] = {};
  if (id) gen_snprintf(id_text, sizeof id_text, "[%d] ", id);
  if (expression && viewOf(expression) != "x") {
    gen_assert_output("Assertion (%s) %sfailed in '%s' on line %d%s%s", expression, id_text, file, line, in, program);
  } else {
    gen_assert_output("Assertion %sfailed in '%s' on line %d%s%s", id_text, file, line, in, program);
  }
  stopAfterAssertion();
}

void gen_assertf(bool condition, const char* format, ...) {
  if (condition) return;
  VARIABLE_ARGUMENTS(arguments, format);
  gen_crash_reason("GEN_ASSERT", 0);
  gen_message_hook(MessageLevel::kNameOnly, OwnedString(gen_strcat2("assertion: ", format)).get(), arguments);
  stopAfterAssertion();
}

void gen_assert_output(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  gen_assert_hook(MessageLevel::kPlain, format, arguments);
}
