#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

namespace platform {

// The arguments that a Windows program finds in a command line. Before a double quote, backslashes count in pairs and
// an odd one makes the quote a plain character; anywhere else they stand for themselves. A character of two bytes
// (`isLeadByte`, and a second byte from 0x40 on) is one, whatever its second byte.
inline std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  bool in_word = false;
  bool quoted = false;
  size_t backslashes = 0;
  for (size_t at = 0, length = 0; at < line.size(); at += length) {
    const char c = line[at];
    const auto byte = [line](size_t i) { return static_cast<unsigned char>(line[i]); };
    length = at + 1 < line.size() && isLeadByte(byte(at)) && byte(at + 1) >= 0x40 ? 2 : 1;
    const bool separates = !quoted && (c == ' ' || c == '\t');
    if (!separates && !in_word) arguments.emplace_back();
    in_word = !separates;
    if (c == '"') {
      std::string& word = arguments.back();
      word.erase(word.size() - std::min(word.size(), (backslashes + 1) / 2));
      if (backslashes % 2 == 0) quoted = !quoted;
    }
    if (in_word && (c != '"' || backslashes % 2 == 1)) arguments.back() += line.substr(at, length);
    backslashes = length == 1 && c == '\\' ? backslashes + 1 : 0;
  }
  return arguments;
}

}  // namespace platform
