#include "platform/machine.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>

#include "platform/posix/native_path.h"

namespace platform {

std::optional<WindowsVersion> windowsVersion() { return std::nullopt; }

std::string fileSystemName(const char* /*path*/) { return {}; }

// A path need not exist to have a volume.
uint64_t freeDiskBytes(const char* path) {
  std::error_code ignored;
  std::filesystem::path place = std::filesystem::absolute(toNativePath(path), ignored);
  struct statvfs volume {};
  for (; statvfs(place.c_str(), &volume) != 0; place = place.parent_path()) {
    if (!place.has_relative_path()) return 0;
  }
  return uint64_t{volume.f_bavail} * volume.f_frsize;
}

uint64_t physicalMemoryBytes() { return static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE); }

}  // namespace platform
