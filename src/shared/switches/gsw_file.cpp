#include "shared/switches/gsw_file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/module.h"
#include "shared/core/messages.h"
#include "shared/files/line_reader.h"
#include "shared/files/open.h"
#include "shared/paths/extensions.h"
#include "shared/text/char_tests.h"
#include "shared/view_path/operations.h"

namespace {

const char* skipSpace(const char* text) {
  while (gen_isspace(*text)) ++text;
  return text;
}

std::optional<GswEntry> parseLine(const char* line, int number) {
  const char* start = skipSpace(line);
  if (!*start || *start == '#') return std::nullopt;
  const char* end = start;
  while (*end > ' ' && *end <= '~') ++end;
  const std::string name(start, end);

  char* rest = nullptr;
  const auto value = static_cast<int>(std::clamp<long long>(std::strtoll(end, &rest, 10), INT_MIN, INT_MAX));
  if (!gen_isspace(*end)) {
    gen_warning("Invalid switch format on line %d: %s\n", number, line);
  } else if (rest == end) {
    gen_warning("Invalid switch value format on line %d for switch %s\n", number, name.c_str());
  } else if (value != 0 && value != 1) {
    gen_warning("Invalid switch value %d on line %d for switch %s\n", value, number, name.c_str());
  } else if (*skipSpace(rest)) {
    gen_warning("Trailing garbage after switch on line %d for switch %s\n", number, name.c_str());
  } else {
    return GswEntry{name, value == 1};
  }
  return std::nullopt;
}

}  // namespace

const char* gen_switch_module_filename() {
  static const std::string name = [] {
    const platform::OwnModule module = platform::findOwnModule();
    if (module.cannot_enumerate) gen_error("Unable to enumerate modules.\n");
    if (module.cannot_name) gen_error("Unable to determine module filename.\n");
    if (module.too_many_modules) gen_error("Number of modules larger than expected.\n");
    return module.path.empty() ? "UNABLE_TO_LOAD_MODULE_FILENAME" : module.path;
  }();
  return name.c_str();
}

std::vector<GswEntry> readGswFile() {
  const OwnedString path(gen_replace_ext(gen_switch_module_filename(), ".gsw"));
  const OwnedStream file(V_fopen(path.get(), "rt"));
  if (!file) return {};

  std::vector<GswEntry> entries;
  GenLineBuffer buffer;
  for (int number = 1; const char* line = gen_getline(file.get(), &buffer); ++number) {
    if (const std::optional<GswEntry> entry = parseLine(line, number)) entries.push_back(*entry);
  }
  return entries;
}
