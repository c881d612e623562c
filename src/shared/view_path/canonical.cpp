#include "shared/view_path/canonical.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/messages.h"
#include "shared/core/varargs.h"

namespace {

constexpr size_t kMaxComponents = 128;

using Components = std::vector<std::string_view>;

Components componentsOf(std::string_view path) {
  Components components;
  for (size_t start = 0; (start = path.find_first_not_of('/', start)) != std::string_view::npos;) {
    start += components.emplace_back(path.substr(start, path.find('/', start) - start)).size();
  }
  return components;
}

// Replaces `path` by the components that `keep` chooses from its own.
char* rewrite(const char* function, char* path, Components (*keep)(const Components&)) {
  if (!path) return nullptr;
  const Components components = componentsOf(path);
  if (components.size() > kMaxComponents) {
    gen_error("[%s]: too many directory components for \"%s\"", function, path);
    return path;
  }
  std::string result = *path == '/' ? "/" : "";
  for (const std::string_view component : keep(components)) {
    if (!result.empty() && !result.ends_with('/')) result += '/';
    result += component;
  }
  return std::strcpy(path, result.empty() ? "." : result.c_str());
}

Components withoutDots(const Components& components) {
  Components kept;
  for (const std::string_view component : components) {
    if (component == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
    } else if (component != ".") {
      kept.push_back(component);
    }
  }
  return kept;
}

Components withoutFirstRunOfDots(const Components& components) {
  const auto is_dots = [](std::string_view component) { return component == "." || component == ".."; };
  const auto run = std::find_if(components.begin(), components.end(), is_dots);
  const auto rest = std::find_if_not(run, components.end(), is_dots);
  const auto parents = std::count(run, rest, "..");

  Components kept(components.begin(), run - std::min(parents, run - components.begin()));
  kept.insert(kept.end(), rest, components.end());
  return kept;
}

}  // namespace

char* V_compath(char* path) { return rewrite("V_compath", path, withoutDots); }
char* V2_compath(char* path) { return rewrite("V2_compath", path, withoutFirstRunOfDots); }

void V_strcat_into(char* destination, const char* first, ...) {
  std::string text;
  VARIABLE_ARGUMENTS(rest, first);
  for (const char* part = first; part; part = va_arg(rest, const char*)) text += part;
  std::strcpy(destination, text.c_str());
}
