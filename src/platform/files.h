#pragma once

#include <cstdint>
#include <cstdio>

// Open files: descriptors and streams, as the C runtime has them. A failure is -1 or null, with errno set. No path
// may be null, and a directory cannot be opened.
namespace platform {

// Flags of `openFile`. With neither kOpenText nor kOpenBinary the runtime's default applies; only Windows translates.
inline constexpr int kOpenReadOnly = 0x0;
inline constexpr int kOpenWriteOnly = 0x1;
inline constexpr int kOpenReadWrite = 0x2;
inline constexpr int kOpenAppend = 0x8;
inline constexpr int kOpenCreate = 0x100;
inline constexpr int kOpenTruncate = 0x200;
inline constexpr int kOpenExclusive = 0x400;
inline constexpr int kOpenText = 0x4000;
inline constexpr int kOpenBinary = 0x8000;

// A file that is created without the owner's write bit in `mode` is read-only.
[[nodiscard]] int openFile(const char* path, int flags, int mode);
int closeFile(int descriptor);

// Ends line-end translation on a descriptor.
void setBinaryMode(int descriptor);

[[nodiscard]] int readFile(int descriptor, void* buffer, uint32_t count);
[[nodiscard]] int writeFile(int descriptor, const void* buffer, uint32_t count);
[[nodiscard]] int64_t seekFile(int descriptor, int64_t offset, int whence);
[[nodiscard]] int resizeFile(int descriptor, int length);

[[nodiscard]] FILE* openStream(const char* path, const char* mode);
[[nodiscard]] FILE* reopenStream(const char* path, const char* mode, FILE* stream);

// The stream takes the descriptor over.
[[nodiscard]] FILE* streamOfDescriptor(int descriptor, const char* mode);

[[nodiscard]] int seekStream(FILE* stream, int64_t offset, int whence);
[[nodiscard]] int64_t streamPosition(FILE* stream);

// Whether child processes get the stream's file. A stream that has no file is left alone.
void setStreamInheritable(FILE* stream, bool inheritable);

}  // namespace platform
