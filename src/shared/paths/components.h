#pragma once

#include <string>

// Taking a path apart. Null gives null, 0 or false. A `char*` result is the caller's to free; a `const char*` points
// into the argument.

// The path up to its last '/', '\' or ':'; a root keeps its separator. Null when there is no such character.
[[nodiscard]] char* gen_dirname(const char* path);
[[nodiscard]] char* gen_dirname2(const char* path);

// What follows the last separator or, with none, the drive prefix.
const char* gen_basename(const char* path);

// What follows the last '/', '\' or ':'.
const char* gen_lastcomponent(const char* path);
const char* gen_lastcomponent2(const char* path);

// Whether `path` is not empty and is its own `gen_basename`, or (2 and 3) its own `gen_lastcomponent`.
bool gen_is_bare_name(const char* path);
bool gen_is_bare_name2(const char* path);
bool gen_is_bare_name3(const char* path);

// Whether the base name of `path` is not empty and is exactly `name`.
bool gen_basename_is(const char* path, const char* name);

// The first component after any leading separators; a drive keeps its colon.
[[nodiscard]] char* gen_first_component(const char* path);

// Where that component ends. When nothing ends it: the last leading separator, or null.
const char* gen_first_component_end(const char* path);

// The number of components of a relative path.
int gen_path_depth(const char* path);

// Whether the first `len` characters are a drive or a network share, with or without a final separator.
bool gen_is_root_path(const char* path, int len);

// A directory's name as the system wants it: a root with its final separator, any other without.
std::string systemDirectoryName(const char* path);
