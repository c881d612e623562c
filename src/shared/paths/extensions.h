#pragma once

// The extension is the text after the last '.' of the last component. As an argument it may have its leading '.' or
// not. The caller frees every `char*` result.

// Null when there is none. A versioned library such as "libx.so.1.2" gives "so", or "sa".
const char* gen_getext(const char* path);

// Ignores ASCII case. A null `ext` stands for any extension.
bool gen_hasext(const char* path, const char* ext);
bool gen_hasext2(const char* path, const char* ext);

// A null `ext` removes the extension; a null `path` gives `ext` alone.
[[nodiscard]] char* gen_replace_ext(const char* path, const char* ext);
[[nodiscard]] char* gen_basename_replace_ext(const char* path, const char* ext);

// Appends `ext` whatever extension `name` has. With one argument null, the result is the other.
[[nodiscard]] char* gen_add_ext(const char* name, const char* ext);

// The index of the last '.' anywhere in `s`, or its length.
int gen_stem_length(const char* s);

// Whether the last components are exactly equal up to their extensions.
bool gen_same_stem(const char* a, const char* b);

// The stem of `path`, then `insert` and `ext`, in `dir`. Any may be null; without `path` it is `ext` in `dir`.
[[nodiscard]] char* gen_derive_name(const char* dir, const char* path, const char* insert, const char* ext);

// The program's path with the extension that VARNOSYM names, or "sym".
[[nodiscard]] char* gen_symfile_name(const char* program_path);

// `ext` without its leading '.'; it may be null.
constexpr const char* withoutLeadingDot(const char* ext) { return ext && *ext == '.' ? ext + 1 : ext; }
