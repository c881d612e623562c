#include "platform/file_status.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <string>

#include "platform/posix/native_path.h"

namespace platform {
namespace {

constexpr mode_t kAllRead = S_IRUSR | S_IRGRP | S_IROTH;
constexpr mode_t kAllWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kAllExecute = S_IXUSR | S_IXGRP | S_IXOTH;

static_assert(kModeTypeMask == S_IFMT && kModeDirectory == S_IFDIR && kModeRegular == S_IFREG);
static_assert(kAccessExists == F_OK && kAccessExecute == X_OK && kAccessWrite == W_OK && kAccessRead == R_OK);

FileStatus convert(const struct stat& native) {
  const int64_t size = S_ISDIR(native.st_mode) ? 0 : native.st_size;
  return {
      .dev = native.st_dev,
      .mode = (native.st_mode & S_IFMT) | kAllRead | (native.st_mode & S_IWUSR ? kAllWrite : 0) |
              (native.st_mode & S_IXUSR ? kAllExecute : 0),
      .nlink = static_cast<int32_t>(native.st_nlink),
      .uid = static_cast<int32_t>(native.st_uid),
      .gid = static_cast<int32_t>(native.st_gid),
      .rdev = native.st_rdev,
      .size = static_cast<int32_t>(size),
      .atime = native.st_atime,
      .mtime = native.st_mtime,
      .ctime = native.st_ctime,
      .ino = native.st_ino,
      .size64 = size,
  };
}

}  // namespace

std::optional<FileStatus> statusOfPath(const char* path) {
  struct stat native {};
  if (stat(toNativePath(path).c_str(), &native) != 0) return std::nullopt;
  return convert(native);
}

std::optional<FileStatus> statusOfDescriptor(int descriptor) {
  struct stat native {};
  if (fstat(descriptor, &native) != 0) return std::nullopt;
  return convert(native);
}

int testAccess(const char* path, int mode) { return access(toNativePath(path).c_str(), mode); }

EntryKind kindOfEntry(const char* path) {
  const auto status = statusOfPath(path);
  if (!status) return EntryKind::kMissing;
  return status->isDirectory() ? EntryKind::kDirectory : EntryKind::kFile;
}

EntryKind kindOfProgram(const char* path) {
  constexpr std::string_view kExtension = ".exe";
  const EntryKind kind = kindOfEntry(path);
  std::string name = path;
  if (kind != EntryKind::kMissing || !name.ends_with(kExtension)) return kind;

  name.resize(name.size() - kExtension.size());
  const auto status = statusOfPath(name.c_str());
  return status && status->isRegular() && (status->mode & S_IXUSR) ? EntryKind::kFile : EntryKind::kMissing;
}

bool isLink(const char* path) {
  struct stat native {};
  return lstat(toNativePath(path).c_str(), &native) == 0 && S_ISLNK(native.st_mode);
}

bool isSameFile(const char* a, const char* b) {
  const auto first = statusOfPath(a);
  const auto second = statusOfPath(b);
  return first && second && first->dev == second->dev && first->ino == second->ino;
}

int setFileMode(const char* path, int mode) {
  const std::string name = toNativePath(path);
  struct stat native {};
  if (stat(name.c_str(), &native) != 0) return -1;
  return chmod(name.c_str(), mode & S_IWUSR ? native.st_mode | S_IWUSR : native.st_mode & ~kAllWrite);
}

int setFileTimes(const char* path, std::optional<FileTimes> times) {
  if (!times) return utime(toNativePath(path).c_str(), nullptr);
  const utimbuf native = {times->access, times->modification};
  return utime(toNativePath(path).c_str(), &native);
}

}  // namespace platform
