#include "shared/view_path/raw_operations.h"

#include <cerrno>
#include <limits>

#include "platform/directories.h"
#include "shared/files/error_number.h"
#include "shared/files/open.h"

namespace {

int limitedTo32Bits(int result, const gen_statbuf& status) {
  if (result != 0 || status.size64 <= std::numeric_limits<uint32_t>::max()) return result;
  errno = ERANGE;
  return -1;
}

}  // namespace

int V_raw_access(const char* name, int mode) { return name ? platform::testAccess(name, mode) : -1; }
int V_raw_chdir(const char* name) { return name ? platform::changeDirectory(name) : -1; }
int V_raw_remove(const char* name) { return name ? platform::removeFile(name) : -1; }

int V_raw_creat(const char* name, int mode) {
  constexpr int kCreateEmpty = platform::kOpenReadWrite | platform::kOpenCreate | platform::kOpenTruncate;
  return name ? platform::openFile(name, kCreateEmpty, mode) : -1;
}

int V_raw_open(const char* name, int flags, int mode) {
  return name ? retried(EINTR, -1, [&] { return platform::openFile(name, flags, mode); }) : -1;
}

FILE* V_raw_fopen(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  FILE* stream = retried(EINTR, nullptr, [&] { return platform::openStream(name, mode); });
  gen_set_stream_inheritable(stream, false);
  return stream;
}

FILE* V_raw_freopen(const char* name, const char* mode, FILE* stream) {
  if (!name || !mode || !stream) return nullptr;
  return retried(EINTR, nullptr, [&] { return platform::reopenStream(name, mode, stream); });
}

int V_raw_stat(const char* name, gen_statbuf* status) {
  return name && status ? limitedTo32Bits(gen_stat64(name, status), *status) : -1;
}

int V_raw_fstat(int descriptor, gen_statbuf* status) {
  return descriptor >= 0 && status ? limitedTo32Bits(gen_fstat64(descriptor, status), *status) : -1;
}
