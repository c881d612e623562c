#pragma once

#include <string>
#include <vector>

// The full file name of the module that this code is part of.
const char* gen_switch_module_filename();

struct GswEntry {
  std::string name;
  bool value = false;
};

// The lines "Name 0" and "Name 1" of the file that is named as the module, with ".gsw". Any other line that is neither
// blank nor a '#' comment gets a warning. The file need not exist.
std::vector<GswEntry> readGswFile();
