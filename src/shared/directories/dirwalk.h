#pragma once

#include <memory>

#include "platform/directories.h"
#include "shared/core/allocation.h"

// One walk over one directory, in the system's order. It closes itself at the end of its scope.
struct gen_dirwalk {
  OwnedString dir;

  // The current entry, until the next step.
  const char* name = nullptr;
  OwnedString path;
  bool is_dir = false;

  std::unique_ptr<platform::DirectoryListing> listing;  // from the first step on

  bool skip_files = false;
  bool skip_dirs = false;
  bool skip_dot_dirs = false;  // "." and ".."
  bool skip_vcs = false;       // "CVS" and ".svn"
  OwnedString ext;             // when set, only files with this extension
};

// Starts a walk that skips only "." and "..". False when `dir` is no directory.
[[nodiscard]] bool gen_dirwalk_open(gen_dirwalk* walk, const char* dir);

void gen_dirwalk_set_file_filter(gen_dirwalk* walk, bool skip_files, const char* ext);
void gen_dirwalk_set_dir_filter(gen_dirwalk* walk, bool skip_dirs, bool skip_dot_dirs, bool skip_vcs);

// The name of the next entry that passes the filters; null from the end on.
const char* gen_dirwalk_next(gen_dirwalk* walk);

void gen_dirwalk_close(gen_dirwalk* walk);

// Calls `action` with the path of each remaining entry, also after it has returned false for a failure. 0 when the
// directory could be read and nothing failed, else -1.
template <typename Action>
[[nodiscard]] int forEachEntry(gen_dirwalk& walk, Action action) {
  bool succeeded = true;
  while (gen_dirwalk_next(&walk)) succeeded &= action(walk.path.get());
  return succeeded && walk.listing && !walk.listing->failed() ? 0 : -1;
}

// The same for the files directly in `dir` that have `ext` (null: all).
template <typename Action>
[[nodiscard]] int forEachFile(const char* dir, const char* ext, Action action) {
  gen_dirwalk walk;
  if (!gen_dirwalk_open(&walk, dir)) return -1;
  gen_dirwalk_set_file_filter(&walk, false, ext);
  walk.skip_dirs = true;
  return forEachEntry(walk, action);
}

// The number of entries, "." and ".." included; 0 when `dir` is no directory. An optional `*paths` receives their
// paths in a null-terminated array for `gen_free_array`, or null.
int gen_listdir(const char* dir, char*** paths);

// The path of a file with the bare `name` that passes the access test `mode`, in `dir` or, with `recurse`, below it
// (links to directories are not followed). The caller frees it; null when there is none.
[[nodiscard]] char* gen_findfile(const char* dir, const char* name, int mode, bool recurse);

// False when `dir` is no directory.
bool gen_isemptydir(const char* dir);

// Exactly "CVS", "qvr.log" or ".svn".
bool gen_is_vcs_name(const char* name);
