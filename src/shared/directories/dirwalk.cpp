/*
 * Walks one directory entry by entry, with filters, and builds listing, searching and the test for
 * emptiness on that walk. Opening checks the directory and copies its name; the platform's listing
 * starts with the first `gen_dirwalk_next`, and each step replaces the current name, path and
 * kind. A walk covers a single level: only `gen_findfile` descends, by opening a new walk for each
 * subdirectory.
 */
#include "shared/directories/dirwalk.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/file_status.h"
#include "shared/files/status.h"
#include "shared/paths/components.h"
#include "shared/paths/extensions.h"
#include "shared/paths/join.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"
#include "shared/view_path/operations.h"

namespace {

bool isVcsDirectory(const char* name) { return gen_streq(name, "CVS") || gen_streq(name, ".svn"); }

bool passesFilters(const gen_dirwalk& walk, const platform::DirectoryEntry& entry) {
  const char* name = entry.name.c_str();
  // The extension filter applies to files alone; directories pass whatever their extension.
  if (!entry.is_directory) return !walk.skip_files && (!walk.ext || gen_hasext(name, walk.ext.get()));
  if (walk.skip_dot_dirs && (entry.name == "." || entry.name == "..")) return false;
  return !walk.skip_dirs && !(walk.skip_vcs && isVcsDirectory(name));
}

}  // namespace

bool gen_dirwalk_open(gen_dirwalk* walk, const char* dir) {
  *walk = {};
  // The walk was reset first, so after a failed open `dir` is null and `gen_dirwalk_next` ends at
  // once.
  if (gen_isdir(dir) != 1) return false;
  walk->dir.reset(gen_strdup(dir));
  walk->skip_dot_dirs = true;
  return true;
}

void gen_dirwalk_set_file_filter(gen_dirwalk* walk, bool skip_files, const char* ext) {
  walk->skip_files = skip_files;
  walk->ext.reset(gen_strdup(ext));
}

void gen_dirwalk_set_dir_filter(gen_dirwalk* walk, bool skip_dirs, bool skip_dot_dirs, bool skip_vcs) {
  walk->skip_dirs = skip_dirs;
  walk->skip_dot_dirs = skip_dot_dirs;
  walk->skip_vcs = skip_vcs;
}

const char* gen_dirwalk_next(gen_dirwalk* walk) {
  if (!walk->dir) return nullptr;
  if (!walk->listing) walk->listing = std::make_unique<platform::DirectoryListing>(walk->dir.get());

  const platform::DirectoryEntry* entry = walk->listing->next();
  while (entry && !passesFilters(*walk, *entry)) entry = walk->listing->next();
  // The name is borrowed from the listing's entry, while the path is a string that the walk owns.
  walk->name = entry ? entry->name.c_str() : nullptr;
  // Not `gen_pathcat_rel`, which would take an entry named "~" out of its directory.
  walk->path = entry ? joinPath(walk->dir.get(), walk->name) : nullptr;
  walk->is_dir = entry && entry->is_directory;
  return walk->name;
}

// Assigning an empty walk frees what the old one owned, and closing twice does no harm.
void gen_dirwalk_close(gen_dirwalk* walk) { *walk = {}; }

int gen_listdir(const char* dir, char*** paths) {
  if (paths) *paths = nullptr;
  gen_dirwalk walk;
  if (!gen_dirwalk_open(&walk, dir)) return 0;
  // Opening has set this filter, so it must be cleared afterwards for "." and ".." to be listed
  // and counted.
  walk.skip_dot_dirs = false;

  std::vector<OwnedString> found;
  while (gen_dirwalk_next(&walk)) found.push_back(std::move(walk.path));
  // With null `paths` the entries are only counted, and `found` frees them. Otherwise the
  // zero-filled extra element ends the array with null, and the strings pass to the caller.
  if (paths) {
    *paths = gen_alloc<char*>(found.size() + 1);
    std::ranges::transform(found, *paths, &OwnedString::release);
  }
  return static_cast<int>(found.size());
}

char* gen_findfile(const char* dir, const char* name, int mode, bool recurse) {
  gen_dirwalk walk;
  if (!gen_is_bare_name2(name) || !gen_dirwalk_open(&walk, dir)) return nullptr;
  OwnedString candidate = joinPath(dir, name);
  // A directory of that name is no match, but the search still goes on below.
  if (V_access(candidate.get(), mode) == 0 && gen_isdir(candidate.get()) == 0) return candidate.release();

  // Files are of no use from here on: each directory tests for the name directly before its
  // subdirectories are entered.
  walk.skip_files = true;
  while (recurse && gen_dirwalk_next(&walk)) {
    // As in a removal, a link leads out of the tree, or round in it.
    if (platform::isLink(walk.path.get())) continue;
    if (char* found = gen_findfile(walk.path.get(), name, mode, true)) return found;
  }
  return nullptr;
}

bool gen_isemptydir(const char* dir) {
  gen_dirwalk walk;
  // The order matters: `gen_dirwalk_next` creates the listing that is then asked for failure. A
  // directory that could not be read also yields no entry, and must not pass for empty.
  return gen_dirwalk_open(&walk, dir) && !gen_dirwalk_next(&walk) && !walk.listing->failed();
}

bool gen_is_vcs_name(const char* name) { return isVcsDirectory(name) || gen_streq(name, "qvr.log"); }
