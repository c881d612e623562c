/*
 * Wraps stream and descriptor calls so that failures are printed with the file's name when one is
 * given. The 32-bit reads and writes narrow the result of a 64-bit path that does the work:
 * `readItems` for reading, `gen_safe_fwrite64` for writing. `gen_read` and `gen_write` differ from
 * the rest: they print nothing about a failed transfer and only limit its size.
 */
#include "shared/files/checked_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>

#include "shared/core/allocation.h"
#include "shared/core/fatal.h"
#include "shared/core/messages.h"
#include "shared/files/open.h"
#include "shared/files/status.h"

namespace {

// How a message shows a file that may have no name.
std::string shownFile(const char* name) { return name ? '\'' + std::string(name) + '\'' : "file"; }

std::string describedFile(const char* name, const char* description) {
  const std::string shown = name ? name : "(null)";
  return description ? description + (" '" + shown + '\'') : shown;
}

// Only a result of 0 is reported, which includes a plain end of file and a `size` or `count` of 0.
// A short read passes silently, so the caller must compare the result with `count`.
int64_t readItems(const char* function, const char* name, void* buffer, uint64_t size, uint64_t count, FILE* stream) {
  if (!buffer) {
    gen_error("internal: null buffer passed to %s", function);
    return -1;
  }
  const size_t items = std::fread(buffer, size, count, stream);
  if (items == 0) gen_fatal_errno("Error reading from %s", shownFile(name).c_str());
  return static_cast<int64_t>(items);
}

// The runtime answers with an int, so a larger count is transferred in part, as a short read or write is.
uint32_t cappedCount(const char* function, size_t count) {
  // A count of 5,000,000,000 gets the message and is cut to 2,147,483,647; one of 3,000,000,000 is
  // cut to the same limit without a message.
  if (count > std::numeric_limits<uint32_t>::max()) gen_error("%s(): count exceeds unsigned 32-bit range", function);
  return static_cast<uint32_t>(std::min<size_t>(count, std::numeric_limits<int>::max()));
}

}  // namespace

FILE* gen_fopen_or_exit(const char* path, const char* description, const char* mode) {
  // The first of 'w', 'a' and 'r' in the mode decides: "rb" is shown as input, "ab" as output, and
  // a null mode counts as reading.
  const char* letter = mode ? std::strpbrk(mode, "war") : nullptr;
  const char purpose = letter ? *letter : 'r';

  // Tested first so that the message names a directory as the reason, whatever error opening one
  // would have set.
  if (gen_isdir(path) == 1) {
    errno = EISDIR;
  } else if (FILE* stream = gen_fopen(path, mode)) {
    if (purpose == 'a') std::ignore = gen_fseek64(stream, 0, SEEK_END);  // a device has no end to seek
    return stream;
  }
  gen_perror_exit(1, "Unable to open %s for %s", describedFile(path, description).c_str(),
                  purpose == 'r' ? "input" : "output");
  return nullptr;
}

int gen_safe_fread(const char* name, void* buffer, uint32_t size, uint32_t count, FILE* stream) {
  return static_cast<int>(readItems("gen_safe_fread", name, buffer, size, count, stream));
}

int64_t gen_safe_fread64(const char* name, void* buffer, uint64_t size, uint64_t count, FILE* stream) {
  return readItems("gen_safe_fread64", name, buffer, size, count, stream);
}

void* gen_safe_fread_alloc(const char* name, FILE* stream, void* buffer, size_t size) {
  if (!buffer) buffer = gen_alloc<char>(size);
  // The whole block is one item: with a `size` of 100 and 60 bytes left, the result is 0 items and
  // a message, yet the buffer is still returned.
  readItems("gen_safe_fread", name, buffer, size, 1, stream);
  return buffer;
}

int gen_safe_fwrite(const char* name, const void* buffer, uint32_t size, uint32_t count, FILE* stream) {
  return static_cast<int>(gen_safe_fwrite64(name, buffer, size, count, stream));
}

int64_t gen_safe_fwrite64(const char* name, const void* buffer, uint64_t size, uint64_t count, FILE* stream) {
  const size_t items = std::fwrite(buffer, size, count, stream);
  if (items < count) gen_fatal_errno("Error writing to %s", shownFile(name).c_str());
  return static_cast<int64_t>(items);
}

int gen_safe_fclose(const char* name, const char* description, FILE* stream) {
  if (!stream) {
    gen_error("Attempt to close NULL file %s", describedFile(name, description).c_str());
    return -1;
  }
  // Closing writes out what is still buffered, so a full disk may show only here.
  const int result = std::fclose(stream);
  if (result != 0) gen_fatal_errno("Error closing %s", describedFile(name, description).c_str());
  return result;
}

int gen_safe_fseek(const char* name, FILE* stream, int32_t offset, int origin) {
  const int result = gen_fseek64(stream, offset, origin);
  if (result < 0) gen_perror_exit(1, "seek failed to %d in %s", offset, shownFile(name).c_str());
  return result;
}

int gen_safe_fseek64(const char* name, FILE* stream, int64_t offset, int origin) {
  const int result = gen_fseek64(stream, offset, origin);
  if (result < 0) {
    // The offset is shown as unsigned: -1 appears as 0xffffffffffffffff.
    gen_perror_exit(1, "seek failed to 0x%llx in %s", static_cast<unsigned long long>(offset), shownFile(name).c_str());
  }
  return result;
}

// One call may move fewer bytes than `count`, so a caller that needs them all must loop.
int gen_read(int descriptor, void* buffer, size_t count) {
  return platform::readFile(descriptor, buffer, cappedCount("gen_read", count));
}

int gen_write(int descriptor, const void* buffer, size_t count) {
  return platform::writeFile(descriptor, buffer, cappedCount("gen_write", count));
}
