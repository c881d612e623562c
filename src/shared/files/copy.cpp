/*
 * Copies, compares and resizes files through descriptors. The public copy functions differ at most
 * in whether the mode follows the data and whether a stubborn target is removed; all of them go
 * through `copyData`. That one opens the source, rules out a copy onto itself, creates the target,
 * moves the bytes with `copyDescriptor`, and removes the target if something fails after its
 * creation.
 */
#include "shared/files/copy.h"

#include <cerrno>
#include <cstring>
#include <tuple>

#include "shared/core/allocation.h"
#include "shared/core/messages.h"
#include "shared/directories/remove.h"
#include "shared/files/checked_io.h"
#include "shared/files/error_number.h"
#include "shared/files/open.h"
#include "shared/files/permissions.h"
#include "shared/files/status.h"
#include "shared/view_path/lookup.h"
#include "shared/view_path/nodes.h"

namespace {

constexpr int kBlockSize = 8192;
constexpr int kReadBinary = platform::kOpenReadOnly | platform::kOpenBinary;

int readBlock(int descriptor, char* block, int count) {
  return retried(EINVAL, -1, [&] { return gen_read(descriptor, block, count); });
}

// An errno that is already set is kept; `error` only fills in for a missing one.
int failWithDefault(int error) {
  if (errno == 0) errno = error;
  return -1;
}

// Whether creating `target` would empty the very file that `source` is read from.
bool isCopyOntoItself(const char* source, const char* target) {
  const OwnedString read(V_resolve(source, kViewRead));
  return platform::isSameFile(read.get(), expandNode1Prefix(target).get());
}

int createTarget(const char* target, bool force) {
  const int descriptor = gen_creat(target, kDefaultFileMode);
  if (descriptor >= 0 || !force) return descriptor;
  std::ignore = gen_remove_force(target);
  return gen_creat(target, kDefaultFileMode);
}

int copyData(const char* source, const char* target, bool force) {
  // Opened before the target is touched, so a missing source leaves an existing target as it was.
  const OwnedDescriptor from(gen_open(source, kReadBinary, 0));
  if (!from) return failWithDefault(ENOENT);
  if (!target || isCopyOntoItself(source, target)) {
    errno = EINVAL;
    return -1;
  }
  OwnedDescriptor to(createTarget(target, force));
  if (!to) return failWithDefault(EPERM);

  platform::setBinaryMode(to.get());
  const bool copied = copyDescriptor(from.get(), to.get());
  // `close` stands first in the test so that it runs even after a failed copy; Windows normally
  // refuses to remove a file that is still open.
  if (to.close() && copied) return 0;
  // Removing the target may change errno, and the caller should see the error of the copy.
  const auto kept = keepErrno();
  std::ignore = gen_remove_force(target);
  return -1;
}

int copyDataAndMode(const char* source, const char* target, bool force) {
  if (copyData(source, target, force) != 0) return -1;
  gen_copymode(target, source);
  return 0;
}

int openForComparison(const char* path, gen_statbuf* status) {
  const int descriptor = gen_stat64(path, status) == 0 ? gen_open(path, kReadBinary, 0) : -1;
  if (descriptor < 0) gen_error("Could not open file: %s", path);
  return descriptor;
}

}  // namespace

int gen_copy_file_data(const char* source, const char* target) { return copyData(source, target, false); }
int gen_copy_file(const char* source, const char* target) { return copyDataAndMode(source, target, false); }
int gen_copyfile(const char* source, const char* target) { return copyDataAndMode(source, target, false); }
int gen_copy_file_force(const char* source, const char* target) { return copyDataAndMode(source, target, true); }

bool copyDescriptor(int from, int to) {
  char block[kBlockSize];
  for (;;) {
    const int count = readBlock(from, block, kBlockSize);
    // With full reads, 20,000 bytes go as 8192, 8192 and 3616; the next read gives 0, the end. A
    // negative count is a failed read.
    if (count <= 0) return count == 0;
    if (retried(EINVAL, -1, [&] { return gen_write(to, block, count); }) != count) return false;
  }
}

int gen_compare_files(const char* a, const char* b) {
  gen_statbuf status_a;
  gen_statbuf status_b;
  const OwnedDescriptor first(openForComparison(a, &status_a));
  if (!first) return -1;
  const OwnedDescriptor second(openForComparison(b, &status_b));
  if (!second) return -1;
  // Different sizes settle the answer without reading, and equal sizes let the end of the first
  // file end the loop.
  if (status_a.size64 != status_b.size64) return 1;

  char block_a[kBlockSize];
  char block_b[kBlockSize];
  for (;;) {
    const int count = readBlock(first.get(), block_a, kBlockSize);
    if (count == 0) return 0;
    // The second file is asked for just as many bytes as the first gave; fewer count as a failure,
    // not as a difference.
    if (count < 0 || readBlock(second.get(), block_b, count) != count) return -1;
    if (std::memcmp(block_a, block_b, count) != 0) return 1;
  }
}

int gen_truncate(const char* path, int length) {
  const OwnedDescriptor file(gen_open(path, platform::kOpenReadWrite | platform::kOpenBinary, 0));
  return file ? gen_ftruncate(file.get(), length) : -1;
}

int gen_ftruncate(int descriptor, int length) { return platform::resizeFile(descriptor, length); }
