#include "shared/process/command_line_quoting.h"

#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"

std::string quoteArgument(std::string_view argument) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '"') quoted.append(backslashes + 1, '\\');
    quoted += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return quoted.append(backslashes, '\\') + '"';
}

char* gen_quote_arg(const char* argument) { return newCString(quoteArgument(viewOf(argument))); }

std::string quoteArgumentIfNeeded(std::string_view argument, std::string_view also) {
  const auto holds = [argument](std::string_view set) { return argument.find_first_of(set) != argument.npos; };
  return argument.empty() || holds(" \t\"") || holds(also) ? quoteArgument(argument) : std::string(argument);
}

char* gen_cmdline_requote(const char* command) {
  std::string result;
  char open_quote = '\0';
  for (const char* next = viewOf(command).data(); *next; ++next) {
    if (*next == '\\' && next[1]) {
      result.append(next++, 2);
    } else if ((*next == '\'' || *next == '"') && (!open_quote || open_quote == *next)) {
      open_quote = open_quote ? '\0' : *next;
      result += '"';
    } else {
      result.append(*next == '"' ? "\\" : "") += *next;
    }
  }
  return newCString(result);
}
