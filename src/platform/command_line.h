#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments that a Windows program finds in a command line. Before a double quote, backslashes count in pairs and
// an odd one makes the quote a plain character; anywhere else they stand for themselves.
inline std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  bool in_word = false;
  bool quoted = false;
  size_t backslashes = 0;
  for (const char c : line) {
    const bool separates = !quoted && (c == ' ' || c == '\t');
    if (!separates && !in_word) arguments.emplace_back();
    in_word = !separates;
    if (c == '"') {
      std::string& word = arguments.back();
      word.erase(word.size() - std::min(word.size(), (backslashes + 1) / 2));
      if (backslashes % 2 == 0) quoted = !quoted;
    }
    if (in_word && (c != '"' || backslashes % 2 == 1)) arguments.back() += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return arguments;
}

}  // namespace platform
