#include "platform/file_mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include "platform/file_status.h"

namespace platform {

// That of Windows, which is a multiple of every page size.
uint32_t mappingGranularity() { return 64 * 1024; }

std::optional<FileView> mapFile(Handle file, uint64_t offset, uint64_t size, bool read_only, bool copy_on_write) {
  const auto status = statusOfDescriptor(file);
  if (!status) return std::nullopt;
  const auto file_size = static_cast<uint64_t>(status->size64);
  if (offset == 0 && size == 0) size = file_size;

  // A page beyond the end would be mapped without complaint, and kill the process when it is touched.
  if (offset + size > file_size && (read_only || ftruncate(file, static_cast<off_t>(offset + size)) != 0)) {
    return std::nullopt;
  }
  void* base = mmap(nullptr, size, read_only && !copy_on_write ? PROT_READ : PROT_READ | PROT_WRITE,
                    copy_on_write ? MAP_PRIVATE : MAP_SHARED, file, static_cast<off_t>(offset));
  if (base == MAP_FAILED) return std::nullopt;
  return FileView{size, base};
}

bool unmapFile(const FileView& view) { return munmap(view.base, view.size) == 0; }

}  // namespace platform
