#include "platform/file_status.h"

#include <io.h>
#include <sys/stat.h>
#include <sys/utime.h>
#include <windows.h>

#include <array>

#include "platform/directories.h"

namespace platform {
namespace {

static_assert(kModeTypeMask == _S_IFMT && kModeDirectory == _S_IFDIR && kModeRegular == _S_IFREG);

FileStatus convert(const struct _stat64& native) {
  return {
      .dev = native.st_dev,
      .mode = native.st_mode,
      .nlink = native.st_nlink,
      .uid = native.st_uid,
      .gid = native.st_gid,
      .rdev = native.st_rdev,
      .size = static_cast<int32_t>(native.st_size),
      .atime = native.st_atime,
      .mtime = native.st_mtime,
      .ctime = native.st_ctime,
      .ino = native.st_ino,
      .size64 = native.st_size,
  };
}

// The volume and the index within it. An open that asks for no access passes whatever the file's other users share.
std::optional<std::array<DWORD, 3>> identityOf(const char* path) {
  const HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!known) return std::nullopt;
  return std::array{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

bool hasIndex(const std::array<DWORD, 3>& identity) { return identity[1] != 0 || identity[2] != 0; }

}  // namespace

std::optional<FileStatus> statusOfPath(const char* path) {
  struct _stat64 native {};
  if (_stat64(path, &native) != 0) return std::nullopt;
  return convert(native);
}

std::optional<FileStatus> statusOfDescriptor(int descriptor) {
  struct _stat64 native {};
  if (_fstat64(descriptor, &native) != 0) return std::nullopt;
  return convert(native);
}

int testAccess(const char* path, int mode) { return _access(path, mode & ~kAccessExecute); }

EntryKind kindOfEntry(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::kMissing;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::kDirectory : EntryKind::kFile;
}

EntryKind kindOfProgram(const char* path) { return kindOfEntry(path); }

bool isLink(const char* path) {
  WIN32_FIND_DATAA found{};
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  const HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return true;  // the answer that can do no harm
  FindClose(search);
  // Other reparse points, such as the folders of a cloud drive, hold their own contents. One without a tag, as Wine
  // shows a link of the system below it, is taken for a link.
  return found.dwReserved0 == 0 || IsReparseTagNameSurrogate(found.dwReserved0);
}

bool isSameFile(const char* a, const char* b) {
  const auto first = identityOf(a);
  if (!first || first != identityOf(b)) return false;
  if (hasIndex(*first)) return true;

  // Some network file systems number no files.
  const auto full_a = fullPathName(a);
  const auto full_b = fullPathName(b);
  return full_a && full_b && lstrcmpiA(full_a->c_str(), full_b->c_str()) == 0;
}

int setFileMode(const char* path, int mode) { return _chmod(path, mode & (_S_IREAD | _S_IWRITE)); }

int setFileTimes(const char* path, std::optional<FileTimes> times) {
  if (!times) return _utime64(path, nullptr);
  __utimbuf64 native = {times->access, times->modification};
  return _utime64(path, &native);
}

}  // namespace platform
