#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

// The entries "name=value" of `name` in the environment that a child inherits, as the system holds it.
inline std::vector<std::string> rawEntriesOf(const std::string& name) {
  const std::string block = platform::environmentBlock();
  std::vector<std::string> entries;
  for (size_t start = 0; start < block.size(); start = block.find('\0', start) + 1) {
    if (std::string entry = block.c_str() + start; entry.starts_with(name + "=")) entries.push_back(entry);
  }
  return entries;
}
