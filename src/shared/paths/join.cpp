#include "shared/paths/join.h"

#include <string>

#include "shared/paths/normalize.h"
#include "shared/paths/path_syntax.h"
#include "shared/text/duplicate.h"

bool gen_isabsolute(const char* path) {
  return !viewOf(path).empty() && (isPathSeparator(path[0]) || path[1] == ':' || hasHomePrefix(path));
}

bool gen_isabsolute2(const char* path) { return gen_isabsolute(path); }
bool gen_path_is_absolute(const char* path) { return gen_isabsolute(path); }
bool gen_isabsolute_loose(const char* path) { return gen_isabsolute(path) || viewOf(path).starts_with('~'); }

char* gen_pathcat(const char* dir, const char* name) {
  if (viewOf(dir).empty() || (gen_isabsolute(name) && name[0] != '~')) return gen_strdup(name);

  std::string path = dir;
  if (!viewOf(name).empty() && !endsWithSeparator(path)) path += gen_path_separator;
  path += viewOf(name);
  gen_normalize_path(path.data());
  return gen_strdup(path[0] == '\0' ? gen_curdir_name() : path.c_str());
}

char* gen_pathcat_alt(const char* dir, const char* name) { return gen_pathcat(dir, name); }
char* gen_pathcat_free(char* dir, const char* name) { return gen_pathcat(OwnedString(dir).get(), name); }

char* gen_pathcat_rel(const char* dir, const char* name) {
  if (viewOf(name).empty()) return gen_strdup(dir);
  return gen_isabsolute(name) ? gen_strdup(name) : gen_pathcat(dir, name);
}

char* gen_pathcat_rel_free(char* dir, const char* name) { return gen_pathcat_rel(OwnedString(dir).get(), name); }

char* gen_pathcat_rel3(const char* a, const char* b, const char* c) {
  return gen_pathcat_rel_free(gen_pathcat_rel(a, b), c);
}

char* gen_pathcat3(const char* a, const char* b, const char* c) { return gen_pathcat_free(gen_pathcat_rel(a, b), c); }

char* gen_pathcat4(const char* a, const char* b, const char* c, const char* d) {
  return gen_pathcat_free(gen_pathcat_rel3(a, b, c), d);
}
