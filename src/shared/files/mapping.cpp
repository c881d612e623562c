#include "shared/files/mapping.h"

#include <limits>

#include "shared/core/allocation.h"
#include "shared/files/open.h"

void* gen_mmap_file(const char* path, uint64_t length, uint64_t offset, bool read_only, bool copy_on_write,
                    gen_mapping** mapping) {
  *mapping = nullptr;
  // In text mode the runtime would cut a final Ctrl-Z off a file that is opened for writing.
  const int access = read_only ? platform::kOpenReadOnly : platform::kOpenReadWrite;
  const OwnedDescriptor file(gen_open(path, access | platform::kOpenBinary, 0));
  if (!file) return nullptr;
  return gen_mmap_handle(platform::handleOfDescriptor(file.get()), length, offset, read_only, copy_on_write, mapping);
}

void* gen_mmap_handle(platform::Handle file, uint64_t length, uint64_t offset, bool read_only, bool copy_on_write,
                      gen_mapping** mapping) {
  *mapping = nullptr;
  if (file == platform::kNoHandle || length > std::numeric_limits<uint64_t>::max() - offset) return nullptr;

  const uint64_t lead = offset % platform::mappingGranularity();
  const auto view = platform::mapFile(file, offset - lead, length + lead, read_only, copy_on_write);
  if (!view) return nullptr;
  *mapping = gen_alloc<gen_mapping>(1);
  **mapping = *view;
  return static_cast<char*>(view->base) + lead;
}

int gen_munmap(gen_mapping* mapping) {
  const Owned<gen_mapping> record(mapping);
  return record && platform::unmapFile(*record) ? 0 : -1;
}
