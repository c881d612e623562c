#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "shared/text/ascii.h"

// The syntax of a path: '/' and '\' both separate, and a drive prefix is a letter and a colon.

inline constexpr std::string_view kPathSeparators = "/\\";

// What can come before the last component: a separator or the colon of a drive.
inline constexpr std::string_view kComponentDelimiters = "/\\:";

// "."
inline const char* gen_curdir_name() { return "."; }

constexpr bool isPathSeparator(char c) { return c == '/' || c == '\\'; }
constexpr bool isComponentDelimiter(char c) { return isPathSeparator(c) || c == ':'; }
constexpr bool endsWithSeparator(std::string_view path) { return !path.empty() && isPathSeparator(path.back()); }

constexpr bool hasDrivePrefix(std::string_view path) {
  return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':';
}

// The length of a network prefix, two separators, a host and a share, or 0 for none. As for the system, the share is
// whatever follows the host, even "." or "..", and ".." cannot leave it.
constexpr size_t networkPrefixLength(std::string_view path) {
  if (path.size() < 2 || !isPathSeparator(path[0]) || !isPathSeparator(path[1])) return 0;
  const size_t host_end = std::min(path.find_first_of(kPathSeparators, 2), path.size());
  return host_end == path.size() ? host_end : std::min(path.find_first_of(kPathSeparators, host_end + 1), path.size());
}

// "~" alone or before a separator.
constexpr bool hasHomePrefix(std::string_view path) {
  return path.starts_with('~') && (path.size() == 1 || isPathSeparator(path[1]));
}

// Equality that takes the two separators as one, and the same ignoring ASCII case.
constexpr bool isSamePathCharInCase(char a, char b) { return a == b || (isPathSeparator(a) && isPathSeparator(b)); }
constexpr bool isSamePathChar(char a, char b) { return isSamePathCharInCase(toAsciiLower(a), toAsciiLower(b)); }
constexpr bool isSamePathText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, isSamePathChar);
}

constexpr const char* skipSeparators(const char* path) {
  while (isPathSeparator(*path)) ++path;
  return path;
}
