#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/lock_file.h"
#include "shared/core/clock.h"
#include "shared/core/host_info.h"
#include "shared/core/messages.h"
#include "shared/files/open.h"
#include "shared/files/status.h"
#include "shared/process/lock_file.h"
#include "shared/text/compare.h"
#include "shared/view_path/operations.h"

namespace {

constexpr uint32_t kLongestDiskId = 256;
constexpr int kNever = -1;

// On disk: the pid, the length of the disk id with its NUL, and the id. Of a corrupt one, the id is empty.
struct gen_lockfile_record {
  std::optional<uint32_t> pid;
  std::string disk_id;
};

// No value when there is no such file, or it has a living holder.
std::optional<gen_lockfile_record> readRecord(const char* lock_path) {
  const OwnedDescriptor file(V_open(lock_path, platform::kOpenReadOnly | platform::kOpenBinary, 0660));
  if (!file || platform::isLockFileHeld(lock_path)) return std::nullopt;
  const auto read = [&](void* into, uint32_t bytes) {
    return platform::readFile(file.get(), into, bytes) == static_cast<int>(bytes);
  };

  gen_lockfile_record record;
  uint32_t pid = 0;
  uint32_t length = 0;
  char disk_id[kLongestDiskId + 1] = {};
  if (read(&pid, sizeof pid)) record.pid = pid;
  if (read(&length, sizeof length) && length <= kLongestDiskId && read(disk_id, length)) record.disk_id = disk_id;
  return record;
}

// A file that another waiter is just reading stays until the next attempt.
bool removeLeftOver(const char* lock_path) {
  return platform::isLockFileHeld(lock_path) || V_remove(lock_path) == 0 || errno == ENOENT ||
         platform::failedForOpenFile();
}

bool breakIfOld(const char* lock_path, const gen_lockfile_record& record, int stale_seconds) {
  gen_statbuf status;
  if (stale_seconds == kNever || gen_stat64(lock_path, &status) != 0) return true;
  const int64_t age = gen_time(nullptr) - status.mtime;
  if (age <= stale_seconds) return true;
  if (record.pid) {
    gen_warning("Breaking lock from pid %d%s, on %s. It is %I64d seconds old.\n", *record.pid, "", lock_path, age);
  } else {
    gen_warning("Breaking lock on %s. It is more than %d seconds old.\n", lock_path, stale_seconds);
  }
  return removeLeftOver(lock_path);
}

}  // namespace

bool remove_stale_lock(const char* lock_path, int stale_seconds, const char* disk_id, gen_lockhandle** secondary) {
  const std::optional<gen_lockfile_record> first = readRecord(lock_path);
  if (!first) return true;
  const bool holder_died = !first->disk_id.empty() && gen_strequal(first->disk_id.c_str(), disk_id) &&
                           !gen_process_alive(static_cast<int>(*first->pid));
  if (!holder_died) return breakIfOld(lock_path, *first, stale_seconds);

  // Two processes must not both break it, or the second would remove the lock of the first.
  if (!gen_lockfile_simple((std::string(lock_path) + "._rlock").c_str(), secondary, 0, kNever)) return true;
  const std::optional<gen_lockfile_record> again = readRecord(lock_path);
  if (!again) return true;
  return again->pid == first->pid && !again->disk_id.empty() ? removeLeftOver(lock_path)
                                                             : breakIfOld(lock_path, *again, stale_seconds);
}

bool create_lock_file(int file, const char* disk_id, int pid) {
  const uint32_t head[] = {static_cast<uint32_t>(pid), static_cast<uint32_t>(std::strlen(disk_id) + 1)};
  return platform::writeLockFile(
      file, std::string(reinterpret_cast<const char*>(head), sizeof head).append(disk_id, head[1]));
}
