#include "shared/core/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "shared/core/program.h"
#include "shared/core/varargs.h"
#include "shared/format/printf.h"
#include "shared/logging/halyx_log.h"

constinit MessageHook gen_message_hook = gen_default_message_handler;
int (*gen_output_hook)(const char*, va_list) = gen_default_output_handler;
constinit MessageCounts gen_error_count;

namespace {

constexpr const char* prefixes[MessageLevel::kCount] = {nullptr,   "disaster", "fatal", "error",
                                                        "warning", "info",     nullptr};

// Writes to standard error, and keeps what fits for the host's log.
class Message {
 public:
  void add(const char* format, ...) {
    VARIABLE_ARGUMENTS(arguments, format);
    addList(format, arguments);
  }

  void addList(const char* format, va_list arguments) {
    gen_vfprintf(stderr, format, arguments);
    const size_t length = std::strlen(line_);
    gen_vsnprintf(line_ + length, sizeof line_ - length, format, arguments);
  }

  const char* line() const { return line_; }

 private:
  char line_[4096] = {};
};

}  // namespace

void gen_default_message_handler(int code, const char* format, va_list arguments) {
  const bool with_errno = static_cast<unsigned>(code) > MessageLevel::kWithErrno;
  const int error = with_errno ? errno : 0;
  const unsigned level = static_cast<unsigned>(code) - (with_errno ? MessageLevel::kWithErrno : 0);
  const char* word = level < MessageLevel::kCount ? prefixes[level] : nullptr;
  if (level < MessageLevel::kCount) ++gen_error_count.by_level[level];
  if (level <= MessageLevel::kError) ++gen_error_count.total;

  std::fflush(stdout);
  Message message;
  const char* program = gen_getprogname();
  if (program && *program && level != MessageLevel::kPlain) message.add("%s: ", program);
  if (word) message.add("%s: ", word);
  if (format) message.addList(format, arguments);
  if (error) message.add(": %s", std::strerror(error));
  if (error || (format && !std::string_view(format).ends_with('\n'))) std::fputc('\n', stderr);
  std::fflush(stderr);
  halyx_log_string(word ? word : "DOMESSAGE Unknown Code", message.line());
  if (error) errno = 0;
}

void gen_error(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  gen_message_hook(MessageLevel::kError, format, arguments);
}

void gen_warning(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  gen_message_hook(MessageLevel::kWarning, format, arguments);
}

void gen_info(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  gen_message_hook(MessageLevel::kInfo, format, arguments);
}

void gen_message(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  gen_message_hook(MessageLevel::kPlain, format, arguments);
}

void gen_fatal_errno(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  gen_message_hook(MessageLevel::kWithErrno + MessageLevel::kFatal, format, arguments);
}

int gen_output(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  return gen_output_hook(format, arguments);
}

int gen_default_output_handler(const char* format, va_list arguments) {
  gen_vfprintf(stderr, format, arguments);
  return std::fflush(stderr);
}
