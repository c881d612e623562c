/*
 * Turns a path into a new absolute one by choosing its base: the home directory, the working
 * directory or the caller's. Whole paths are copied and normalised, the others go through
 * `gen_pathcat`.
 */
#include "shared/directories/absolute_path.h"

#include "shared/directories/user_directories.h"
#include "shared/paths/join.h"
#include "shared/paths/normalize.h"
#include "shared/paths/path_syntax.h"
#include "shared/text/duplicate.h"
#include "shared/text/url.h"

namespace {

char* normalizedCopy(const char* path) {
  char* copy = gen_strdup(path);
  gen_normalize_path(copy);
  return copy;
}

}  // namespace

char* gen_abspath(const char* path) {
  if (viewOf(path).empty() || gen_isurl(path)) return gen_strdup(path);
  // Without a home directory, a "~" path is handled below like any other.
  if (const char* home = hasHomePrefix(path) ? gen_gethomedir() : nullptr) {
    // "~/src" leaves "src", a relative rest that can be joined to the home directory.
    const char* rest = skipSeparators(path + 1);
    return *rest == '\0' ? normalizedCopy(home) : gen_pathcat(home, rest);
  }
  return gen_isabsolute(path) ? normalizedCopy(path) : gen_pathcat(gen_getcwd(), path);
}

char* gen_resolve_path(const char* base, const char* path) {
  if (viewOf(path).empty() || !base || hasHomePrefix(path)) return gen_abspath(path);
  return gen_isabsolute(path) ? normalizedCopy(path) : gen_pathcat(base, path);
}
