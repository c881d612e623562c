#include "platform/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/native_path.h"

// An advisory lock stands in for the unshared open. The file of a holder that was killed stays behind, unlocked.
namespace platform {

LockAttempt createLockFile(const char* path) {
  OwnedHandle file(open(toNativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660));
  if (!file) return {{}, errno == ENOENT || errno == ENOTDIR || errno == ENOSPC};
  TEMP_FAILURE_RETRY(flock(file.get(), LOCK_EX));
  return {std::move(file)};
}

bool writeLockFile(Handle file, std::string_view bytes) {
  return write(file, bytes.data(), bytes.size()) == std::ssize(bytes);
}

bool releaseLockFile(Handle file, const char* path) {
  // By the descriptor's own name, since a relative path may lead elsewhere by now.
  char name[4096] = {};
  const bool named = readlink(("/proc/self/fd/" + std::to_string(file)).c_str(), name, sizeof name - 1) > 0;
  unlink(named ? name : toNativePath(path).c_str());
  return closeHandle(file);
}

bool isLockFileHeld(const char* path) {
  const OwnedHandle file(open(toNativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
  return file && flock(file.get(), LOCK_SH | LOCK_NB) != 0;
}

bool failedForOpenFile() { return false; }

std::optional<uint32_t> systemVolumeSerial() {
  struct statvfs root {};
  return statvfs("/", &root) == 0 ? std::optional(static_cast<uint32_t>(root.f_fsid)) : std::nullopt;
}

}  // namespace platform
