#pragma once

#include <cstdint>

#include "platform/file_mapping.h"

// A mapped view. It starts at the boundary at or below the offset that was asked for.
using gen_mapping = platform::FileView;

// Map `length` bytes and return the address of the one at `offset`, or null. `*mapping` is for `gen_munmap`.
// What is written to a `copy_on_write` view never reaches the file.
[[nodiscard]] void* gen_mmap_file(const char* path, uint64_t length, uint64_t offset, bool read_only,
                                  bool copy_on_write, gen_mapping** mapping);
[[nodiscard]] void* gen_mmap_handle(platform::Handle file, uint64_t length, uint64_t offset, bool read_only,
                                    bool copy_on_write, gen_mapping** mapping);

// Unmaps the view and frees the record: 0, or -1 for null or when the system refuses.
int gen_munmap(gen_mapping* mapping);
