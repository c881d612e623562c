#include "shared/process/command_line_quoting.h"

#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"

std::string quoteArgument(std::string_view argument, LeadByteTest is_lead) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (size_t at = 0, length = 0; at < argument.size(); at += length) {
    length = characterLength(argument, at, is_lead);
    const char c = argument[at];
    if (length == 1 && c == '"') quoted.append(backslashes + 1, '\\');
    quoted += argument.substr(at, length);
    backslashes = length == 1 && c == '\\' ? backslashes + 1 : 0;
  }
  return quoted.append(backslashes, '\\') + '"';
}

char* gen_quote_arg(const char* argument) { return newCString(quoteArgument(viewOf(argument))); }

std::string quoteArgumentIfNeeded(std::string_view argument, std::string_view also, LeadByteTest is_lead) {
  const auto holds = [=](std::string_view set) { return findCharacter(argument, set, 0, is_lead) != argument.npos; };
  return argument.empty() || holds(" \t\"") || holds(also) ? quoteArgument(argument, is_lead) : std::string(argument);
}

std::string requoteCommand(std::string_view command, LeadByteTest is_lead) {
  std::string result;
  char open_quote = '\0';
  for (size_t at = 0, length = 0; at < command.size(); at += length) {
    length = characterLength(command, at, is_lead);
    const char c = command[at];
    if (length == 1 && c == '\\' && at + 1 < command.size()) length = 2;
    if (length > 1) {
      result += command.substr(at, length);
    } else if ((c == '\'' || c == '"') && (!open_quote || open_quote == c)) {
      open_quote = open_quote ? '\0' : c;
      result += '"';
    } else {
      result.append(c == '"' ? "\\" : "") += c;
    }
  }
  return result;
}

char* gen_cmdline_requote(const char* command) { return newCString(requoteCommand(viewOf(command))); }
