#include "shared/view_path/operations.h"

#include <cerrno>
#include <string_view>
#include <utility>

#include "shared/directories/user_directories.h"
#include "shared/files/open.h"
#include "shared/view_path/lookup.h"
#include "shared/view_path/nodes.h"
#include "shared/view_path/raw_operations.h"
#include "shared/view_path/view_path.h"

namespace {

int fail(int error) {
  errno = error;
  return -1;
}

ViewAccessKind kindOfOverwriting() { return gen_viewpath_nodes.slow ? kViewModify : kViewWriteNew; }

// The status in the first node that gives one.
int statInNodes(const char* name, gen_statbuf* status, int (*stat)(const char*, gen_statbuf*)) {
  if (!name || !status) return -1;
  const OwnedString own = expandNode1Prefix(name);
  if (stat(own.get(), status) == 0) return 0;
  // A file that is merely too large is there, and hides the others.
  if (!V_is_active() || errno == ERANGE) return -1;
  for (const OwnedString& candidate : namesInLowerNodes(own.get())) {
    if (stat(candidate.get(), status) == 0) return 0;
    if (errno == ERANGE) break;
  }
  return -1;
}

// An open that truncates a file loses nothing when the copy fails: it goes on in node 1 all the same. A directory
// of a lower node is no such file; a file of its name in node 1 would hide it.
OwnedString nameForOpen(const char* name, ViewAccessKind kind, bool truncates) {
  OwnedString resolved(V_resolve(name, kind));
  if (resolved || !truncates) return resolved;
  gen_statbuf status;
  if (statInNodes(name, &status, V_raw_stat) == 0 && status.isDirectory()) {
    errno = EISDIR;
    return resolved;
  }
  return OwnedString(V_resolve(name, kViewWriteNew));
}

OwnedString nameForFlags(const char* name, int flags) {
  const ViewAccessKind kind = flags & (platform::kOpenReadWrite | platform::kOpenAppend) ? kViewModify
                              : flags & platform::kOpenWriteOnly                         ? kindOfOverwriting()
                                                                                         : kViewRead;
  return nameForOpen(name, kind, flags & platform::kOpenTruncate);
}

OwnedString nameForMode(const char* name, std::string_view mode) {
  const ViewAccessKind kind = mode.find_first_not_of("bcnrtw") != std::string_view::npos ? kViewModify
                              : mode.find('w') != std::string_view::npos                 ? kindOfOverwriting()
                                                                                         : kViewRead;
  // The runtime goes by the first letter alone.
  return nameForOpen(name, kind, mode.starts_with('w'));
}

// Gives node 1 a directory that only a lower node has.
int provideDirectory(const char* name) {
  gen_statbuf status;
  if (V_chdir_stat(name, &status) != 0) return fail(ENOENT);
  if (!status.isDirectory()) return fail(ENOTDIR);
  return V_mkdir_node1(name) == 0 ? 0 : fail(EPERM);
}

}  // namespace

int V_open(const char* name, int flags, int mode) { return V_raw_open(nameForFlags(name, flags).get(), flags, mode); }

FILE* V_fopen(const char* name, const char* mode) {
  return mode ? V_raw_fopen(nameForMode(name, mode).get(), mode) : nullptr;
}

FILE* V_freopen(const char* name, const char* mode, FILE* stream) {
  return mode && stream ? V_raw_freopen(nameForMode(name, mode).get(), mode, stream) : nullptr;
}

int V_creat(const char* name, int mode) {
  mode &= kPrivateFileMode;
  const OwnedString own = expandNode1Prefix(name);
  const int descriptor = V_raw_creat(own.get(), mode);
  if (descriptor >= 0 || !V_is_active()) return descriptor;
  const int error = errno;
  return provideParentInNode1(own.get()) == ParentInNode1::kCreated ? V_raw_creat(own.get(), mode) : fail(error);
}

int V_access(const char* name, int mode) {
  if (!name) return -1;
  if (mode & platform::kAccessExecute) mode = (mode & ~platform::kAccessExecute) | platform::kAccessRead;
  const OwnedString own = expandNode1Prefix(name);
  if (V_raw_access(own.get(), mode) == 0) return 0;
  if (!V_is_active() || !failedAsMissing()) return -1;
  if (mode & platform::kAccessWrite) return V_access(own.get(), platform::kAccessExists);

  for (const OwnedString& candidate : namesInLowerNodes(own.get())) {
    if (V_raw_access(candidate.get(), mode) == 0) return 0;
    if (!failedAsMissing()) break;
  }
  return -1;
}

int V_access_read(const char* name, int mode) { return V_access(name, mode & ~platform::kAccessWrite); }

int V_stat(const char* name, gen_statbuf* status) { return statInNodes(name, status, V_raw_stat); }

int V_chdir_stat(const char* name, gen_statbuf* status) { return statInNodes(name, status, gen_stat64); }

int V_chdir(const char* name) {
  if (!name) return -1;
  gen_forget_cwd();
  if (!V_is_active()) return V_raw_chdir(name);
  if (*name == '\0') return -1;

  const OwnedString own = expandNode1Prefix(name);
  if (V_raw_chdir(own.get()) != 0 && (provideDirectory(own.get()) != 0 || V_raw_chdir(own.get()) != 0)) return -1;
  V_set_cwd(own.get());
  return 0;
}

int V_remove(const char* name) {
  const OwnedString own = expandNode1Prefix(name);
  if (V_raw_remove(own.get()) == 0) return 0;
  if (!V_is_active()) return -1;
  const int error = errno;
  gen_statbuf status;
  const bool only_below = V_stat(own.get(), &status) == 0 && V_raw_stat(own.get(), &status) != 0;
  return fail(only_below ? EPERM : error);
}
