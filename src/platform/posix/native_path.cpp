#include "platform/posix/native_path.h"

#include <algorithm>

namespace platform {

std::string toNativePath(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') {
    if (path[0] != 'Z' && path[0] != 'z') return {};
    path.remove_prefix(2);
    if (path.empty()) return ".";
  }
  std::string native(path);
  std::ranges::replace(native, '\\', '/');
  return native;
}

std::string fromNativePath(std::string_view native) {
  std::string path = native.starts_with('/') ? "Z:" : "";
  path += native;
  std::ranges::replace(path, '/', '\\');
  return path;
}

}  // namespace platform
