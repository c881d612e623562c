#include "shared/paths/normalize.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "shared/paths/path_syntax.h"

constinit char gen_path_separator = '\\';

namespace {

// Whether the first component of `text` is `name`.
bool startsWithComponent(std::string_view text, std::string_view name) {
  return text.starts_with(name) && (text.size() == name.size() || text[name.size()] == '/');
}

bool mayNeedCollapsing(std::string_view body) {
  if (body.starts_with("./")) body.remove_prefix(1);
  const auto is_mark = [](char c) { return c == '/' || c == '.'; };
  return std::ranges::adjacent_find(body, [&](char a, char b) { return is_mark(a) && is_mark(b); }) != body.end();
}

void collapseComponents(std::string& body) {
  size_t current = 0;
  for (size_t slash = 0; (slash = body.find('/', current)) != std::string::npos;) {
    const std::string_view component = std::string_view(body).substr(current, slash - current);
    const std::string_view following = std::string_view(body).substr(slash + 1);
    if (component.empty()) {
      body.erase(slash, 1);
      current = 0;
    } else if (startsWithComponent(following, ".")) {
      body.erase(slash, std::strlen("/."));
    } else if (component != ".." && startsWithComponent(following, "..")) {
      body.erase(current, component == "." ? std::strlen("./") : component.size() + std::strlen("/.."));
      current = 0;
    } else {
      current = slash + 1;
    }
  }
}

// `body` is what follows the prefix and the root's separator.
std::string normalizedBody(std::string body, bool rooted) {
  if (!mayNeedCollapsing(body)) return body;
  const auto has_trailing_slash = [&] { return body.size() > 1 && body.back() == '/'; };
  const bool keep_trailing = has_trailing_slash();
  collapseComponents(body);
  while (rooted && startsWithComponent(body, "..")) body.erase(0, std::strlen("../"));
  if (!keep_trailing && has_trailing_slash()) body.pop_back();
  return body;
}

// Where the drive or network prefix ends.
char* skipPrefix(char* path) {
  if (const size_t length = networkPrefixLength(path)) return path + length;
  return hasDrivePrefix(path) ? path + 2 : path;
}

}  // namespace

char gen_set_path_separator(char c) {
  if (isPathSeparator(c)) gen_path_separator = c;
  return c;
}

void gen_normalize_path_ex(char* path, bool convert) {
  if (!path) return;
  char* root = path;
  if (convert) {
    std::replace(path, path + std::strlen(path), '\\', '/');
    if (hasDrivePrefix(path)) path[0] = toAsciiUpper(path[0]);
    root = skipPrefix(path);
  }
  const bool rooted = *root == '/';
  char* body = rooted ? root + 1 : root;
  std::strcpy(body, normalizedBody(body, rooted).c_str());  // it never grows
  if (convert) std::replace(path, path + std::strlen(path), '/', gen_path_separator);
}

void gen_normalize_path(char* path) { gen_normalize_path_ex(path, true); }
void gen_normalize_path2(char* path) { gen_normalize_path_ex(path, true); }
void gen_normalize_path_noconv(char* path) { gen_normalize_path_ex(path, false); }
