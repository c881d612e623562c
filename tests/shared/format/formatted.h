#pragma once

#include <cstdio>
#include <string>

#include "shared/core/allocation.h"
#include "shared/format/printf.h"

// What the library makes of a format.
template <typename... Arguments>
std::string formatted(const std::string& format, Arguments... arguments) {
  return OwnedString(gen_asprintf(format.c_str(), arguments...)).get();
}

// What the C library makes of it.
template <typename Argument>
std::string reference(const std::string& format, Argument argument) {
  char text[512];
  std::snprintf(text, sizeof text, format.c_str(), argument);
  return text;
}

// Calls `check` with every combination of `flags`, and some widths and precisions, before each of `conversions`.
template <typename Check>
void forEachFormat(const std::string& flags, std::initializer_list<const char*> conversions, Check check) {
  for (unsigned chosen = 0; chosen < 1u << flags.size(); ++chosen) {
    std::string start = "%";
    for (size_t i = 0; i < flags.size(); ++i) start.append(chosen >> i & 1, flags[i]);
    for (const char* width : {"", "1", "7", "25"}) {
      for (const char* precision : {"", ".", ".1", ".4", ".12"}) {
        for (const char* conversion : conversions) check(start + width + precision + conversion);
      }
    }
  }
}
