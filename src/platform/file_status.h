#pragma once

#include <cstdint>
#include <optional>

// What the file system knows about a file. A failure is -1, with errno set. No path may be null.
namespace platform {

// Bits of a file's mode. Everything can be read; of the permissions only the owner's write bit can be changed, and
// it is repeated for group and others.
inline constexpr uint32_t kModeTypeMask = 0xF000;
inline constexpr uint32_t kModeDirectory = 0x4000;
inline constexpr uint32_t kModeRegular = 0x8000;
inline constexpr uint32_t kModeOwnerRead = 0400;
inline constexpr uint32_t kModeOwnerWrite = 0200;

// Times are in seconds since 1970.
struct FileStatus {
  uint64_t dev = 0;
  uint32_t mode = 0;
  int32_t nlink = 0;
  int32_t uid = 0;
  int32_t gid = 0;
  uint64_t rdev = 0;
  int32_t size = 0;  // the low 32 bits
  int32_t reserved1[2] = {};
  int64_t atime = 0;
  int64_t mtime = 0;
  int64_t ctime = 0;
  uint64_t ino = 0;
  int64_t size64 = 0;
  uint64_t reserved2 = 0;

  bool isDirectory() const { return (mode & kModeTypeMask) == kModeDirectory; }
  bool isRegular() const { return (mode & kModeTypeMask) == kModeRegular; }
};

[[nodiscard]] std::optional<FileStatus> statusOfPath(const char* path);
[[nodiscard]] std::optional<FileStatus> statusOfDescriptor(int descriptor);

// Bits of an access test. The system itself has no test for execution.
inline constexpr int kAccessExists = 0;
inline constexpr int kAccessExecute = 1;
inline constexpr int kAccessWrite = 2;
inline constexpr int kAccessRead = 4;

[[nodiscard]] int testAccess(const char* path, int mode);

enum class EntryKind { kMissing, kFile, kDirectory };

EntryKind kindOfEntry(const char* path);

// The same for the name of a program. Where programs have no extension, "tool.exe" also names the program "tool".
EntryKind kindOfProgram(const char* path);

// Whether `path` itself is a symbolic link or a junction.
bool isLink(const char* path);

// Whether both paths lead to one existing file, by whatever spelling or link.
bool isSameFile(const char* a, const char* b);

int setFileMode(const char* path, int mode);

struct FileTimes {
  int64_t access = 0;
  int64_t modification = 0;
};

// With no times, sets both to now.
[[nodiscard]] int setFileTimes(const char* path, std::optional<FileTimes> times);

}  // namespace platform
