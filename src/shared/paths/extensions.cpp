#include "shared/paths/extensions.h"

#include <cstring>
#include <string>
#include <string_view>

#include "shared/core/environment.h"
#include "shared/paths/components.h"
#include "shared/paths/join.h"
#include "shared/paths/normalize.h"
#include "shared/text/ascii.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"

namespace {

std::string_view stemOf(std::string_view name) { return name.substr(0, name.rfind('.')); }

// Takes a final '.' and digits off `name`.
bool removeVersionNumber(std::string_view& name) {
  const size_t dot = name.find_last_not_of("0123456789");
  if (dot == std::string_view::npos || dot + 1 == name.size() || name[dot] != '.') return false;
  name = name.substr(0, dot);
  return true;
}

// "so" or "sa" when one or two version numbers follow that extension, else null.
const char* versionedLibraryExtension(std::string_view name) {
  if (!removeVersionNumber(name)) return nullptr;
  removeVersionNumber(name);
  return name.ends_with(".so") ? "so" : name.ends_with(".sa") ? "sa" : nullptr;
}

// `ext` has lost its leading '.' already.
std::string withExtension(const std::string& stem, const char* ext) { return ext ? stem + '.' + ext : stem; }

}  // namespace

const char* gen_getext(const char* path) {
  const char* name = gen_basename(path);
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  if (!dot) return nullptr;
  constexpr std::string_view kShortestLibraryName = "x.so";
  const char* library = dot - path >= std::ssize(kShortestLibraryName) ? versionedLibraryExtension(name) : nullptr;
  return library ? library : dot + 1;
}

bool gen_hasext(const char* path, const char* ext) {
  const char* actual = gen_getext(path);
  return actual && (!ext || gen_strequal(actual, withoutLeadingDot(ext)));
}

bool gen_hasext2(const char* path, const char* ext) { return gen_hasext(path, ext); }

char* gen_replace_ext(const char* path, const char* ext) {
  if (!path) return gen_strdup(withoutLeadingDot(ext));
  const char* name = gen_basename(path);
  return newCString(withExtension({path, name + stemOf(name).size()}, withoutLeadingDot(ext)));
}

char* gen_basename_replace_ext(const char* path, const char* ext) { return gen_replace_ext(gen_basename(path), ext); }

char* gen_add_ext(const char* name, const char* ext) {
  return name ? newCString(withExtension(name, withoutLeadingDot(ext))) : gen_strdup(withoutLeadingDot(ext));
}

int gen_stem_length(const char* s) { return static_cast<int>(stemOf(viewOf(s)).size()); }

bool gen_same_stem(const char* a, const char* b) {
  return a && b && stemOf(gen_basename(a)) == stemOf(gen_basename(b));
}

char* gen_derive_name(const char* dir, const char* path, const char* insert, const char* ext) {
  if (!path) return gen_pathcat(dir, ext);

  std::string stem(viewOf(dir));
  if (!stem.empty()) stem += gen_path_separator;
  stem.append(stemOf(gen_basename(path))).append(viewOf(insert));
  char* name = newCString(withExtension(stem, withoutLeadingDot(ext)));
  if (dir) gen_normalize_path(name);
  return name;
}

char* gen_symfile_name(const char* program_path) {
  return gen_replace_ext(program_path, withoutLeadingDot(gen_getenv("VARNOSYM", ".sym")));
}
