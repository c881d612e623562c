#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Facts about the machine.
namespace platform {

struct WindowsVersion {
  enum Line : uint32_t { k9x = 1, kNt = 2 };

  uint32_t line = 0;
  uint32_t major = 0;
  uint32_t minor = 0;
  std::string service_pack;
};

// Nothing when the system does not say, as Linux does not.
std::optional<WindowsVersion> windowsVersion();

// Of the volume that holds `path`: the name of its file system, or the empty text; and the bytes that this user may
// still write, or 0.
std::string fileSystemName(const char* path);
uint64_t freeDiskBytes(const char* path);

uint64_t physicalMemoryBytes();

}  // namespace platform
