#include "shared/files/file_times.h"

#include <cerrno>

#include "platform/file_status.h"
#include "shared/files/error_number.h"
#include "shared/files/open.h"
#include "shared/files/permissions.h"
#include "shared/files/status.h"

int gen_isnewer(const char* a, const char* b) {
  gen_statbuf first;
  gen_statbuf second;
  if (gen_stat64(a, &first) != 0) return -1;
  return gen_stat64(b, &second) != 0 || first.mtime > second.mtime;
}

int gen_modified_after(const char* path, int64_t time) {
  gen_statbuf status;
  return gen_stat64(path, &status) != 0 ? -1 : status.mtime > time;
}

int gen_set_filetimes(const char* path, int64_t access_time, int64_t modification_time, bool now) {
  if (!path) return -1;
  if (now) return platform::setFileTimes(path, std::nullopt);
  return platform::setFileTimes(path, platform::FileTimes{access_time, modification_time});
}

int gen_copy_filetimes(const char* source, const char* target) {
  const auto kept = keepErrno();
  gen_statbuf status;
  return gen_stat64(source, &status) != 0 ? -1 : gen_set_filetimes(target, status.atime, status.mtime, false);
}

int gen_touch(const char* path) {
  if (!path) return -1;
  if (OwnedDescriptor(gen_open(path, platform::kOpenCreate | platform::kOpenExclusive, kDefaultFileMode))) return 0;
  if (errno != EEXIST) return -1;

  errno = 0;
  if (platform::setFileTimes(path, std::nullopt) == 0) return 0;
  if (errno != EACCES) return -1;
  const int previous_mode = gen_chmod_add_rw(path, 0);
  const int result = platform::setFileTimes(path, std::nullopt);
  restoreMode(path, previous_mode);
  return result;
}
