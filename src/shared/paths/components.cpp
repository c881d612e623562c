#include "shared/paths/components.h"

#include <algorithm>
#include <string_view>

#include "shared/paths/path_syntax.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"

namespace {

constexpr size_t kNotFound = std::string_view::npos;

// The end of the component at `start`, which for a drive lies after the colon; null when nothing ends it.
const char* componentEnd(const char* start) {
  const size_t end = std::string_view(start).find_first_of(kComponentDelimiters);
  if (end == kNotFound) return nullptr;
  return start + end + (start[end] == ':' ? 1 : 0);
}

}  // namespace

char* gen_dirname(const char* path) {
  const size_t last = viewOf(path).find_last_of(kComponentDelimiters);
  if (last == kNotFound) return nullptr;
  const bool is_root = last == 0 || path[last] == ':' || path[last - 1] == ':';
  return newCString({path, is_root ? last + 1 : last});
}

char* gen_dirname2(const char* path) { return gen_dirname(path); }

const char* gen_basename(const char* path) {
  const size_t last = viewOf(path).find_last_of(kPathSeparators);
  if (last != kNotFound) return path + last + 1;
  return hasDrivePrefix(viewOf(path)) ? path + 2 : path;
}

const char* gen_lastcomponent(const char* path) {
  const size_t last = viewOf(path).find_last_of(kComponentDelimiters);
  return last == kNotFound ? path : path + last + 1;
}

const char* gen_lastcomponent2(const char* path) { return gen_lastcomponent(path); }

bool gen_is_bare_name(const char* path) { return !viewOf(path).empty() && gen_basename(path) == path; }
bool gen_is_bare_name2(const char* path) { return !viewOf(path).empty() && gen_lastcomponent(path) == path; }
bool gen_is_bare_name3(const char* path) { return gen_is_bare_name2(path); }

bool gen_basename_is(const char* path, const char* name) {
  return !viewOf(name).empty() && gen_streq(gen_basename(path), name);
}

char* gen_first_component(const char* path) {
  if (!path) return nullptr;
  const char* start = skipSeparators(path);
  const char* end = componentEnd(start);
  return end ? newCString({start, end}) : gen_strdup(start);
}

const char* gen_first_component_end(const char* path) {
  if (!path) return nullptr;
  const char* start = skipSeparators(path);
  if (const char* end = componentEnd(start)) return end;
  return start == path ? nullptr : start - 1;
}

int gen_path_depth(const char* path) {
  const std::string_view text = viewOf(path);
  if (text.empty()) return 0;
  const int depth = static_cast<int>(std::ranges::count_if(text, isPathSeparator)) + (isPathSeparator(text[0]) ? 0 : 1);
  return depth >= 2 && endsWithSeparator(text) ? depth - 1 : depth;
}

bool gen_is_root_path(const char* path, int len) {
  const std::string_view text = viewOf(path, len);
  if (hasDrivePrefix(text)) return text.size() == 2 || (text.size() == 3 && endsWithSeparator(text));
  if (text.size() < 2 || !isPathSeparator(text[0]) || !isPathSeparator(text[1])) return false;

  const size_t last = text.size() - 1;
  const size_t host_end = text.find_first_of(kPathSeparators, 2);
  if (host_end == kNotFound || host_end == last) return false;
  const size_t share_end = text.find_first_of(kPathSeparators, host_end + 1);
  return share_end == kNotFound || share_end == last;
}

std::string systemDirectoryName(const char* path) {
  std::string name(viewOf(path));
  if (gen_is_root_path(path, static_cast<int>(name.size()))) {
    if (!endsWithSeparator(name)) name += '\\';
  } else if (name.size() >= 2 && endsWithSeparator(name)) {
    name.pop_back();
  }
  return name;
}
