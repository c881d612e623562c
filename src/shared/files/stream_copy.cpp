#include "shared/files/stream_copy.h"

#include <algorithm>

#include "shared/core/varargs.h"
#include "shared/files/checked_io.h"
#include "shared/files/open.h"
#include "shared/format/printf.h"

namespace {

constexpr int kInputFailed = -1;
constexpr int kOutputFailed = -2;

int copyFileToStream(const char* path, int flags, FILE* stream) {
  const OwnedDescriptor file(gen_open(path, flags, 0));
  if (!file) return -1;
  char block[8192];
  int count = 0;
  while ((count = gen_read(file.get(), block, sizeof block)) > 0) {
    if (std::fwrite(block, 1, count, stream) != static_cast<size_t>(count)) return -1;
  }
  return std::fflush(stream) == 0 && count == 0 ? 0 : -1;
}

}  // namespace

int gen_copy_stream(FILE* from, FILE* to, int64_t n) {
  constexpr int64_t kChunkSize = 1024;
  char chunk[kChunkSize];
  for (int64_t copied = 0; copied != n;) {
    const size_t count = std::fread(chunk, 1, n < 0 ? kChunkSize : std::min(kChunkSize, n - copied), from);
    if (count == 0) return n < 0 && std::feof(from) ? 0 : kInputFailed;
    if (std::fwrite(chunk, 1, count, to) != count) return kOutputFailed;
    copied += static_cast<int64_t>(count);
  }
  if (n % 2 == 1) std::getc(from);
  return 0;
}

int gen_copy_file_to_stream(const char* path, FILE* stream) {
  return copyFileToStream(path, platform::kOpenReadOnly, stream);
}

int gen_copy_text_file_to_stream(const char* path, FILE* stream) {
  return copyFileToStream(path, platform::kOpenText, stream);
}

int gen_append_printf(const char* path, const char* format, ...) {
  OwnedStream stream(gen_fopen(path, "at"));
  if (!stream) return -1;
  VARIABLE_ARGUMENTS(arguments, format);
  gen_vfprintf(stream.get(), format, arguments);
  return !std::ferror(stream.get()) && std::fclose(stream.release()) == 0 ? 0 : -1;
}
