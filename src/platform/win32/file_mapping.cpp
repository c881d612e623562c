#include "platform/file_mapping.h"

#include <windows.h>

namespace platform {
namespace {

DWORD highHalf(uint64_t value) { return static_cast<DWORD>(value >> 32); }
DWORD lowHalf(uint64_t value) { return static_cast<DWORD>(value); }

}  // namespace

uint32_t mappingGranularity() {
  static const uint32_t granularity = [] {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwAllocationGranularity;
  }();
  return granularity;
}

std::optional<FileView> mapFile(Handle file, uint64_t offset, uint64_t size, bool read_only, bool copy_on_write) {
  const uint64_t end = offset + size;
  const HANDLE mapping =
      CreateFileMappingA(reinterpret_cast<HANDLE>(intptr_t{file}), nullptr, read_only ? PAGE_READONLY : PAGE_READWRITE,
                         highHalf(end), lowHalf(end), nullptr);
  if (!mapping) return std::nullopt;

  // FILE_MAP_COPY is honoured only when it stands alone.
  const DWORD access = copy_on_write ? FILE_MAP_COPY : read_only ? FILE_MAP_READ : FILE_MAP_READ | FILE_MAP_WRITE;
  void* base = MapViewOfFile(mapping, access, highHalf(offset), lowHalf(offset), size);
  CloseHandle(mapping);
  if (!base) return std::nullopt;
  return FileView{size, base};
}

bool unmapFile(const FileView& view) { return UnmapViewOfFile(view.base); }

}  // namespace platform
