#include "shared/directories/create.h"

#include <tuple>

#include "platform/directories.h"
#include "shared/core/allocation.h"
#include "shared/files/error_number.h"
#include "shared/files/status.h"
#include "shared/paths/components.h"
#include "shared/paths/path_syntax.h"
#include "shared/text/compare.h"

namespace {

// Null for a root and for a bare name.
OwnedString parentOf(const char* path) {
  OwnedString parent(gen_dirname(path));
  return gen_streq(parent.get(), path) ? nullptr : std::move(parent);
}

}  // namespace

int gen_mkdir_raw(const char* path, int) { return path ? platform::makeDirectory(path) : -1; }

int gen_mkdir(const char* path, int mode) {
  if (gen_mkdir_raw(systemDirectoryName(path).c_str(), mode) == 0) return 0;
  // Not only after EEXIST: for the root of a drive Windows answers EACCES.
  const auto kept = keepErrno();
  return gen_isdir(path) == 1 ? 0 : -1;
}

int gen_mkdir_recursive(const char* path, int mode) {
  const OwnedString parent = parentOf(path);
  if (parent && gen_isdir(parent.get()) != 1) std::ignore = gen_mkdir_recursive(parent.get(), mode);
  return gen_mkdir(path, mode);
}

bool gen_mkdir_parents(const char* path, int mode) {
  return viewOf(path).empty() || gen_mkdir_recursive(path, mode) == 0;
}
