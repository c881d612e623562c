#include "platform/machine.h"

#include <windows.h>

namespace platform {
namespace {

constexpr DWORD kPathBytes = 1024;

// "C:\" or "\\server\share\"; empty for anything else.
std::string rootOf(std::string_view path) {
  if (path.substr(1).starts_with(":\\")) return std::string(path.substr(0, 3));
  if (!path.starts_with("\\\\")) return {};
  const size_t end_of_server = path.find('\\', 2);
  return end_of_server == path.npos ? "" : std::string(path.substr(0, path.find('\\', end_of_server + 1) + 1));
}

}  // namespace

std::optional<WindowsVersion> windowsVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return std::nullopt;
  return WindowsVersion{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.szCSDVersion};
}

std::string fileSystemName(const char* path) {
  char full[kPathBytes];
  char* file_part = nullptr;
  const DWORD length = GetFullPathNameA(path, sizeof full, full, &file_part);
  if (length == 0 || length >= sizeof full || !file_part) return {};

  const std::string root = rootOf(full);
  char name[MAX_PATH + 1] = {};
  const bool known =
      !root.empty() && GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, name, sizeof name);
  return known ? name : "";
}

uint64_t freeDiskBytes(const char* path) {
  char volume[kPathBytes];
  ULARGE_INTEGER available{};
  const bool known =
      GetVolumePathNameA(path, volume, sizeof volume) && GetDiskFreeSpaceExA(volume, &available, nullptr, nullptr);
  return known ? available.QuadPart : 0;
}

uint64_t physicalMemoryBytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

}  // namespace platform
