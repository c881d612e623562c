#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/posix/native_path.h"

namespace platform {
namespace {

int nativeFlags(int flags) {
  constexpr std::pair<int, int> kFlags[] = {
      {kOpenWriteOnly, O_WRONLY}, {kOpenReadWrite, O_RDWR}, {kOpenAppend, O_APPEND},
      {kOpenCreate, O_CREAT},     {kOpenTruncate, O_TRUNC}, {kOpenExclusive, O_EXCL},
  };
  int native = O_RDONLY;
  for (const auto& [ours, theirs] : kFlags) {
    if (flags & ours) native |= theirs;
  }
  return native;
}

// Windows opens no directory, and says EACCES.
bool refusedAsDirectory(const std::string& native) {
  const int previous_error = errno;
  struct stat status {};
  const bool is_directory = stat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  errno = is_directory ? EACCES : previous_error;
  return is_directory;
}

}  // namespace

int openFile(const char* path, int flags, int mode) {
  const std::string native = toNativePath(path);
  return refusedAsDirectory(native) ? -1 : open(native.c_str(), nativeFlags(flags), (mode & ACCESSPERMS) | S_IRUSR);
}

int closeFile(int descriptor) { return close(descriptor); }

void setBinaryMode(int) {}

int readFile(int descriptor, void* buffer, uint32_t count) { return static_cast<int>(read(descriptor, buffer, count)); }

int writeFile(int descriptor, const void* buffer, uint32_t count) {
  return static_cast<int>(write(descriptor, buffer, count));
}

int64_t seekFile(int descriptor, int64_t offset, int whence) { return lseek(descriptor, offset, whence); }

int resizeFile(int descriptor, int length) { return ftruncate(descriptor, length); }

FILE* openStream(const char* path, const char* mode) {
  const std::string native = toNativePath(path);
  return refusedAsDirectory(native) ? nullptr : std::fopen(native.c_str(), mode);
}

FILE* reopenStream(const char* path, const char* mode, FILE* stream) {
  const std::string native = toNativePath(path);
  return refusedAsDirectory(native) ? nullptr : std::freopen(native.c_str(), mode, stream);
}

FILE* streamOfDescriptor(int descriptor, const char* mode) { return fdopen(descriptor, mode); }

int seekStream(FILE* stream, int64_t offset, int whence) { return fseeko(stream, offset, whence); }

int64_t streamPosition(FILE* stream) { return ftello(stream); }

void setStreamInheritable(FILE* stream, bool inheritable) {
  const int descriptor = fileno(stream);
  if (descriptor >= 0) fcntl(descriptor, F_SETFD, inheritable ? 0 : FD_CLOEXEC);
}

}  // namespace platform
