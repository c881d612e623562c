#include "shared/files/open.h"

#include <utility>

#include "shared/core/exit.h"
#include "shared/files/error_number.h"
#include "shared/view_path/operations.h"
#include "shared/view_path/raw_operations.h"

int gen_creat(const char* path, int mode) { return V_creat(path, mode); }
int gen_open(const char* path, int flags, int mode) { return V_open(path, flags, mode); }
FILE* gen_fopen(const char* path, const char* mode) { return V_fopen(path, mode); }
FILE* gen_freopen(const char* path, const char* mode, FILE* stream) { return V_freopen(path, mode, stream); }

int gen_creat_direct(const char* path, int mode) { return V_raw_creat(path, mode); }
int gen_open_direct(const char* path, int flags, int mode) { return V_raw_open(path, flags, mode); }
FILE* gen_fopen_direct(const char* path, const char* mode) { return V_raw_fopen(path, mode); }
FILE* gen_freopen_direct(const char* path, const char* mode, FILE* stream) { return V_raw_freopen(path, mode, stream); }

int gen_fclose(FILE* stream) { return !stream || gen_is_exiting() ? 0 : std::fclose(stream); }

void gen_set_stream_inheritable(FILE* stream, bool inheritable) {
  if (stream) platform::setStreamInheritable(stream, inheritable);
}

int64_t gen_ftell64(FILE* stream) { return platform::streamPosition(stream); }
int gen_fseek64(FILE* stream, int64_t offset, int whence) { return platform::seekStream(stream, offset, whence); }

int64_t gen_lseek64(int descriptor, int64_t offset, int whence) {
  return platform::seekFile(descriptor, offset, whence);
}

OwnedDescriptor::~OwnedDescriptor() {
  const auto kept = keepErrno();
  if (*this) platform::closeFile(descriptor_);
}

bool OwnedDescriptor::close() { return *this && platform::closeFile(std::exchange(descriptor_, -1)) == 0; }
