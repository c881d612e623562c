#pragma once

#include <cstdint>
#include <optional>

#include "platform/handles.h"

namespace platform {

// A view starts at a multiple of this.
uint32_t mappingGranularity();

struct FileView {
  uint64_t size = 0;
  void* base = nullptr;
};

// Maps `size` bytes from `offset`; with both 0, the whole file. A file that is too short grows, unless `read_only`:
// then there is no view. What is written to a `copy_on_write` view never reaches the file. The view outlives `file`.
[[nodiscard]] std::optional<FileView> mapFile(Handle file, uint64_t offset, uint64_t size, bool read_only,
                                              bool copy_on_write);
[[nodiscard]] bool unmapFile(const FileView& view);

}  // namespace platform
