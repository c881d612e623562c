#include "shared/files/permissions.h"

#include "platform/file_status.h"
#include "shared/files/error_number.h"
#include "shared/files/status.h"

namespace {

constexpr int kModeOfMissingFile = 0664;
constexpr int kKeepAll = ~0;

int changeMode(const char* path, int base_mode, int keep, int add) {
  const int previous = gen_getmode(path, &base_mode);
  if (path) platform::setFileMode(path, (base_mode & keep) | add);
  return previous;
}

}  // namespace

int gen_getmode(const char* path, int* mode) {
  gen_statbuf status;
  const bool found = gen_stat64(path, &status) == 0;
  if (mode && *mode == 0) *mode = found ? static_cast<int>(status.mode) : kModeOfMissingFile;
  return static_cast<int>(status.mode);
}

int gen_chmod_clear_read(const char* path, int base_mode) { return changeMode(path, base_mode, 0333, 0); }
int gen_chmod_readonly(const char* path, int base_mode) { return changeMode(path, base_mode, 0155, 0); }
int gen_chmod_add_read(const char* path, int base_mode) { return changeMode(path, base_mode, kKeepAll, 0440); }
int gen_chmod_add_write(const char* path, int base_mode) { return changeMode(path, base_mode, kKeepAll, 0220); }
int gen_chmod_add_rw(const char* path, int base_mode) { return changeMode(path, base_mode, kKeepAll, 0660); }
int gen_chmod_user_write(const char* path, int base_mode) { return changeMode(path, base_mode, 0155, 0200); }
int gen_chmod_add_exec(const char* path) { return changeMode(path, 0, kKeepAll, 0110); }

void restoreMode(const char* path, int previous_mode) {
  const auto kept = keepErrno();
  if (previous_mode != 0) platform::setFileMode(path, previous_mode);
}

int gen_copymode(const char* target, const char* source) {
  const int mode = gen_getmode(source, nullptr);
  if (mode != 0 && target) platform::setFileMode(target, mode);
  return mode;
}
