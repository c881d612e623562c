#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform/handles.h"

namespace platform {

static_assert(kOpenReadOnly == _O_RDONLY && kOpenWriteOnly == _O_WRONLY && kOpenReadWrite == _O_RDWR &&
              kOpenAppend == _O_APPEND && kOpenCreate == _O_CREAT && kOpenTruncate == _O_TRUNC &&
              kOpenExclusive == _O_EXCL && kOpenText == _O_TEXT && kOpenBinary == _O_BINARY);

int openFile(const char* path, int flags, int mode) { return _open(path, flags, mode & (_S_IREAD | _S_IWRITE)); }

int closeFile(int descriptor) { return _close(descriptor); }

void setBinaryMode(int descriptor) { _setmode(descriptor, _O_BINARY); }

int readFile(int descriptor, void* buffer, uint32_t count) { return _read(descriptor, buffer, count); }

int writeFile(int descriptor, const void* buffer, uint32_t count) { return _write(descriptor, buffer, count); }

int64_t seekFile(int descriptor, int64_t offset, int whence) { return _lseeki64(descriptor, offset, whence); }

int resizeFile(int descriptor, int length) { return _chsize(descriptor, length); }

FILE* openStream(const char* path, const char* mode) { return std::fopen(path, mode); }

FILE* reopenStream(const char* path, const char* mode, FILE* stream) { return std::freopen(path, mode, stream); }

FILE* streamOfDescriptor(int descriptor, const char* mode) { return _fdopen(descriptor, mode); }

int seekStream(FILE* stream, int64_t offset, int whence) { return _fseeki64(stream, offset, whence); }

int64_t streamPosition(FILE* stream) { return _ftelli64(stream); }

void setStreamInheritable(FILE* stream, bool inheritable) {
  const Handle file = handleOfStream(stream);
  if (file < 0) return;  // -2 is a standard stream of a program without a console
  SetHandleInformation(reinterpret_cast<HANDLE>(intptr_t{file}), HANDLE_FLAG_INHERIT,
                       inheritable ? HANDLE_FLAG_INHERIT : 0);
}

}  // namespace platform
