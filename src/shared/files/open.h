#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/files.h"

// Opening files, with the arguments and results of the runtime's calls; the flags are `platform::kOpen...`. A null
// argument fails. Child processes do not inherit a stream of the two fopen forms.

// Modes for a new file: open to all, and to its owner alone.
inline constexpr int kDefaultFileMode = 0666;
inline constexpr int kPrivateFileMode = 0600;

// Through the view path.
[[nodiscard]] int gen_creat(const char* path, int mode);
[[nodiscard]] int gen_open(const char* path, int flags, int mode);
[[nodiscard]] FILE* gen_fopen(const char* path, const char* mode);
[[nodiscard]] FILE* gen_freopen(const char* path, const char* mode, FILE* stream);

// Past it.
[[nodiscard]] int gen_creat_direct(const char* path, int mode);
[[nodiscard]] int gen_open_direct(const char* path, int flags, int mode);
[[nodiscard]] FILE* gen_fopen_direct(const char* path, const char* mode);
[[nodiscard]] FILE* gen_freopen_direct(const char* path, const char* mode, FILE* stream);

// Closes the stream. A null one, or any while `gen_exit` runs, is left as it is and gives 0.
int gen_fclose(FILE* stream);

// Null is ignored.
void gen_set_stream_inheritable(FILE* stream, bool inheritable);

[[nodiscard]] int64_t gen_ftell64(FILE* stream);
[[nodiscard]] int gen_fseek64(FILE* stream, int64_t offset, int whence);
[[nodiscard]] int64_t gen_lseek64(int descriptor, int64_t offset, int whence);

struct StreamCloser {
  void operator()(FILE* stream) const { std::fclose(stream); }
};

// Owns a stream. After writing, close it by hand and look at the result.
using OwnedStream = std::unique_ptr<FILE, StreamCloser>;

// Owns the result of an open, which may be the -1 of a failure.
class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~OwnedDescriptor();  // leaves errno as it is
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

  int get() const { return descriptor_; }
  explicit operator bool() const { return descriptor_ >= 0; }

  // Closes it now; false when that fails, and what was written may be lost.
  [[nodiscard]] bool close();

 private:
  int descriptor_;
};
