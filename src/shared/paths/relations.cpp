#include "shared/paths/relations.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/directories.h"
#include "shared/paths/components.h"
#include "shared/paths/join.h"
#include "shared/paths/normalize.h"
#include "shared/paths/path_syntax.h"
#include "shared/paths/resolve.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"

namespace {

bool hasDelimiter(const char* text) { return gen_lastcomponent(text) != text; }

std::string normalized(std::string path) {
  gen_normalize_path(path.data());
  return path.c_str();
}

std::string withLeadingSeparator(const std::string& path) {
  return path.starts_with(gen_path_separator) ? path : gen_path_separator + path;
}

std::string withoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && endsWithSeparator(path) && !gen_is_root_path(path.c_str(), static_cast<int>(path.size()))) {
    path.pop_back();
  }
  return path;
}

// Takes the components "." and ".." off the front of a path that starts with a separator.
const char* skipDotComponents(const char* path) {
  for (;;) {
    const size_t dots = std::strspn(path + 1, ".");
    if (dots < 1 || dots > 2 || !isPathSeparator(path[1 + dots])) return path;
    path += 1 + dots;
  }
}

// Both are normalised first, so that a "." or ".." counts as no level.
char* relativePath(const char* from_dir, const char* to_path, int max_depth) {
  const std::string from_text = normalized(from_dir);
  const std::string to_text = normalized(to_path);
  const char* from = from_text.c_str();
  const char* to = to_text.c_str();
  if (!gen_strip_common_dir(&from, &to)) return nullptr;
  if (*from == '\0') return gen_strdup(*to == '\0' ? "." : to);

  const int depth = gen_path_depth(from);
  if (depth > max_depth || gen_isabsolute(from)) return nullptr;
  std::string up = "..";
  for (int level = 1; level < depth; ++level) up += "/..";
  return gen_pathcat(up.c_str(), skipSeparators(to));
}

}  // namespace

bool gen_path_same_dir(const char* a, const char* b) {
  if (!a || !b) return false;
  size_t same = 0;
  while (a[same] != '\0' && toAsciiLower(a[same]) == toAsciiLower(b[same])) ++same;
  return !hasDelimiter(a + same) && !hasDelimiter(b + same);
}

bool gen_path_is_child(const char* dir, const char* path) {
  if (!dir || !path || !gen_strcaseprefix(path, dir)) return false;
  const char* name = path + std::strlen(dir);
  while (isComponentDelimiter(*name)) ++name;
  return name != path && isComponentDelimiter(name[-1]) && gen_is_bare_name2(name);
}

bool gen_path_is_within(const char* dir, const char* path) {
  return dir && path && gen_strcaseprefix(path, dir) &&
         (endsWithSeparator(dir) || isPathSeparator(path[std::strlen(dir)]));
}

bool gen_path_is_under(const char* path, const char* dir) {
  if (gen_streq(path, dir)) return true;
  if (!path || !dir) return false;
  const std::string inner = withoutTrailingSeparators(normalized(path));
  const std::string outer = withoutTrailingSeparators(normalized(dir));
  return gen_strequal(inner.c_str(), outer.c_str()) || gen_path_is_within(outer.c_str(), inner.c_str());
}

bool gen_path_endswith(const char* a, const char* b, bool exact_case) {
  if (!a || !b) return false;
  // With a separator in front, the tail can only match whole components.
  const std::string whole = withLeadingSeparator(normalized(a));
  const std::string ending = withLeadingSeparator(normalized(b));
  const char* wanted = skipDotComponents(ending.c_str());
  if (std::strlen(wanted) > whole.size()) return false;
  const char* tail = whole.c_str() + whole.size() - std::strlen(wanted);
  return exact_case ? gen_streq(tail, wanted) : gen_strequal(tail, wanted);
}

bool gen_samepath(const char* a, const char* b) {
  if (gen_strequal(a, b)) return true;
  if (!a || !b) return false;
  auto full_a = platform::fullPathName(a);
  auto full_b = platform::fullPathName(b);
  if (!full_a || !full_b) return false;
  if (endsWithSeparator(*full_a)) full_a->pop_back();
  if (endsWithSeparator(*full_b)) full_b->pop_back();
  return gen_strequal(full_a->c_str(), full_b->c_str());
}

bool gen_samepath_quick(const char* a, const char* b) {
  const char* name_a = gen_basename(a);
  const char* name_b = gen_basename(b);
  if (!viewOf(name_a).empty() && !viewOf(name_b).empty() && !gen_strequal(name_a, name_b)) return false;
  return gen_samepath(a, b);
}

bool gen_strip_common_dir(const char** a, const char** b) {
  const char* first = *a;
  const char* second = *b;
  if (!gen_isabsolute(first) || !gen_isabsolute(second)) return false;

  size_t same = 0;
  size_t common = 0;
  const size_t network_prefix = networkPrefixLength(first);
  for (; first[same] != '\0' && isSamePathChar(first[same], second[same]); ++same) {
    // The separators of a root or a network prefix end no directory.
    if (isPathSeparator(first[same]) && same > 0 && same >= network_prefix && !isPathSeparator(first[same - 1])) {
      common = same + 1;
    }
  }

  const auto ends_component = [](char c) { return c == '\0' || isPathSeparator(c); };
  if (ends_component(first[same]) && ends_component(second[same])) {
    *a = first + same + (first[same] == '\0' ? 0 : 1);
    *b = second + same + (second[same] == '\0' ? 0 : 1);
    return true;
  }
  *a = first + common;
  *b = second + common;
  return common > 0;
}

char* gen_relpath(const char* from_dir, const char* to_path, bool retry_full, int max_depth) {
  if (!from_dir || !to_path) return nullptr;
  char* path = relativePath(from_dir, to_path, max_depth);
  if (path || !retry_full) return path;
  const OwnedString full_from(gen_getfullpathname(from_dir));
  const OwnedString full_to(gen_getfullpathname(to_path));
  return relativePath(full_from.get(), full_to.get(), max_depth);
}
