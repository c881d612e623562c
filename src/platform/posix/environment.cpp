#include "platform/environment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/file_status.h"
#include "platform/posix/native_path.h"

namespace platform {
namespace {

constexpr std::string_view kSearchPath = "PATH";

template <typename Convert>
std::string convertList(std::string_view list, char separator, char new_separator, Convert convert) {
  std::string converted;
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(separator, start), list.size());
    if (start > 0) converted += new_separator;
    converted += convert(list.substr(start, end - start));
    start = end + 1;
  }
  return converted;
}

// A list that is in Windows syntax already stays as it is.
std::string fromNativeList(std::string_view list) {
  if (!list.starts_with('/') || list.find_first_of(";\\") != std::string_view::npos) return std::string(list);
  return convertList(list, ':', ';', fromNativePath);
}

// So does one that would not read back the same.
std::string toNativeList(std::string_view list) {
  const std::string native = convertList(list, ';', ':', toNativePath);
  return fromNativeList(native) == list ? native : std::string(list);
}

}  // namespace

const char* environmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (!value || name != kSearchPath) return value;

  static std::string search_path;
  if (std::string current = fromNativeList(value); current != search_path) search_path = std::move(current);
  return search_path.c_str();
}

bool setEnvironmentValue(const char* name, const char* value) {
  return setenv(name, name == kSearchPath ? toNativeList(value).c_str() : value, 1) == 0;
}

std::optional<std::string> userName() {
  const passwd* account = getpwuid(geteuid());
  if (!account) return std::nullopt;
  return account->pw_name;
}

std::optional<std::string> applicationDataDirectory() {
  // On Windows this variable and the system's folder are one and the same.
  if (const char* named = std::getenv("APPDATA"); named && kindOfEntry(named) == EntryKind::kDirectory) return named;

  const char* home = std::getenv("HOME");
  if (!home || kindOfEntry(home) != EntryKind::kDirectory) return std::nullopt;
  const std::string directory = toNativePath(home) + "/.config";
  if (mkdir(directory.c_str(), S_IRWXU) != 0 && errno != EEXIST) return std::nullopt;
  return fromNativePath(directory);
}

}  // namespace platform
