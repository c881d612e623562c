#include "shared/directories/remove.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <tuple>

#include "platform/directories.h"
#include "platform/file_status.h"
#include "shared/directories/dirwalk.h"
#include "shared/files/permissions.h"
#include "shared/files/status.h"
#include "shared/paths/components.h"
#include "shared/paths/path_syntax.h"
#include "shared/text/compare.h"
#include "shared/view_path/operations.h"

namespace {

int removeFiles(const char* dir, const char* ext, std::initializer_list<const char*> keep) {
  return forEachFile(dir, ext, [&](const char* path) {
    return std::ranges::any_of(keep, [&](const char* kept) { return gen_streq(path, kept); }) ||
           gen_remove_force(path) == 0;
  });
}

}  // namespace

int gen_remove_force(const char* path) {
  if (gen_isdir(path) != 0) return -1;
  if (V_remove(path) == 0) return 0;
  const int previous_mode = gen_chmod_add_rw(path, 0);
  if (V_remove(path) == 0) return 0;
  restoreMode(path, previous_mode);
  return -1;
}

int gen_rmtree_ex(const char* dir, bool remove_self) { return remove_self ? gen_rmtree(dir) : gen_empty_dir(dir); }

int gen_rmtree(const char* dir) {
  // With a separator after it, the name of a link would mean what the link points to.
  std::string name(viewOf(dir));
  while (systemDirectoryName(name.c_str()).size() < name.size()) name.pop_back();

  // Whether it is empty now is for the system to say.
  if (!platform::isLink(name.c_str())) std::ignore = gen_empty_dir(name.c_str());
  return platform::removeDirectory(name.c_str());
}

int gen_empty_dir(const char* dir) {
  gen_dirwalk walk;
  if (!gen_dirwalk_open(&walk, dir)) return -1;
  return forEachEntry(walk,
                      [&](const char* path) { return (walk.is_dir ? gen_rmtree(path) : gen_remove_force(path)) == 0; });
}

int gen_remove_files(const char* dir) { return removeFiles(dir, nullptr, {}); }
int gen_remove_files_with_ext(const char* dir, const char* ext) { return removeFiles(dir, ext, {}); }

int gen_remove_files_except(const char* dir, const char* keep1, const char* keep2, const char* keep3) {
  return removeFiles(dir, nullptr, {keep1, keep2, keep3});
}
