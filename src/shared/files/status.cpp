#include "shared/files/status.h"

#include <optional>
#include <string>

#include "shared/files/error_number.h"
#include "shared/files/open.h"
#include "shared/paths/components.h"
#include "shared/paths/extensions.h"
#include "shared/paths/join.h"
#include "shared/text/ascii.h"
#include "shared/view_path/operations.h"
#include "shared/view_path/view_path.h"

namespace {

using platform::EntryKind;

int fill(gen_statbuf* record, const std::optional<gen_statbuf>& status) {
  if (!record) return -1;
  *record = status.value_or(gen_statbuf{});
  return status ? 0 : -1;
}

// Negative when the file cannot be measured.
int64_t measuredSize(const char* path) {
  const auto kept = keepErrno();
  const OwnedStream stream(gen_fopen(path, "rb"));
  return stream && gen_fseek64(stream.get(), 0, SEEK_END) == 0 ? gen_ftell64(stream.get()) : -1;
}

}  // namespace

int gen_stat64(const char* path, gen_statbuf* status) {
  auto found = path ? platform::statusOfPath(path) : std::nullopt;
  // The size in the directory lags behind for a file that is being written, and is 0 for a link.
  if (found && found->isRegular()) {
    if (const int64_t size = measuredSize(path); size >= 0) {
      found->size64 = size;
      found->size = static_cast<int32_t>(size);
    }
  }
  return fill(status, found);
}

int gen_fstat64(int descriptor, gen_statbuf* status) { return fill(status, platform::statusOfDescriptor(descriptor)); }

int gen_filesize(const char* path) {
  gen_statbuf status;
  return V_stat(path, &status) == 0 ? status.size : -1;
}

int64_t gen_filesize64(const char* path) {
  gen_statbuf status;
  return gen_stat64(path, &status) == 0 ? status.size64 : -1;
}

int gen_isdir(const char* path) {
  if (viewOf(path).empty()) return -1;
  const std::string name = systemDirectoryName(path);
  if (!V_is_active()) {
    const EntryKind kind = platform::kindOfEntry(name.c_str());
    if (kind != EntryKind::kMissing) return kind == EntryKind::kDirectory;
  }
  gen_statbuf status;
  return gen_stat64(name.c_str(), &status) == 0 && status.isDirectory();
}

int gen_isdir_in(const char* dir, const char* name) { return gen_isdir(OwnedString(gen_pathcat_rel(dir, name)).get()); }

int gen_isprogram(const char* path) {
  if (viewOf(path).empty()) return -1;
  const OwnedString name(gen_add_ext(path, gen_getext(path) ? nullptr : "exe"));
  const EntryKind kind = platform::kindOfProgram(name.get());
  return kind == EntryKind::kMissing ? -1 : kind == EntryKind::kFile;
}

bool gen_exists(const char* path) {
  const auto kept = keepErrno();
  return V_access(path, platform::kAccessExists) == 0;
}

bool gen_have_symlinks() { return false; }
int gen_readlink(const char*, char*, int) { return -1; }
