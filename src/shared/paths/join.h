#pragma once

#include "shared/core/allocation.h"

// Whether `path` starts with a separator, has ':' as its second character, or is "~" alone or before a separator.
// False for null.
bool gen_isabsolute(const char* path);
bool gen_isabsolute2(const char* path);
bool gen_path_is_absolute(const char* path);

// The same, but anything may follow the '~'.
bool gen_isabsolute_loose(const char* path);

// The caller frees every result below. Each `_free` twin frees `dir`.

// Joins `dir` and `name` and normalises the result. With a null or empty `dir`, or an absolute `name` that does not
// start with '~', the result is a plain copy of `name`.
[[nodiscard]] char* gen_pathcat(const char* dir, const char* name);
[[nodiscard]] char* gen_pathcat_alt(const char* dir, const char* name);
[[nodiscard]] char* gen_pathcat_free(char* dir, const char* name);

// The same, but a "~" name stands alone too, and a null or empty `name` gives a plain copy of `dir`.
[[nodiscard]] char* gen_pathcat_rel(const char* dir, const char* name);
[[nodiscard]] char* gen_pathcat_rel_free(char* dir, const char* name);
[[nodiscard]] char* gen_pathcat_rel3(const char* a, const char* b, const char* c);

// The last join is that of `gen_pathcat`, the others those of `gen_pathcat_rel`.
[[nodiscard]] char* gen_pathcat3(const char* a, const char* b, const char* c);
[[nodiscard]] char* gen_pathcat4(const char* a, const char* b, const char* c, const char* d);

// `gen_pathcat` with an owner.
[[nodiscard]] inline OwnedString joinPath(const char* dir, const char* name) {
  return OwnedString(gen_pathcat(dir, name));
}
