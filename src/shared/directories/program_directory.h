#pragma once

// Where the program is. A `const char*` result is kept by the library; the caller frees a `char*`.

// The directory of the program path that was recorded at start-up. Null, with one warning, when it cannot be found.
const char* gen_getprogdir();
const char* gen_getprogdir2();

// That warning, in the name of `function`, unless `warned`; which it sets.
void warnOfUnknownProgram(const char* function, bool& warned);

// Makes the full path name of `dir` the program directory, and returns it.
const char* gen_setprogdir(const char* dir);

// The program directory joined with the program's name, or with `name`.
const char* gen_getprogpath();
[[nodiscard]] char* gen_progdir_file(const char* name);

// Finds a program, or its directory; null when there is none. A bare name is looked for in the program directory,
// when asked, and along PATH. `resolve` asks for the full path name. ".exe" is never added to the result.
[[nodiscard]] char* gen_findprogram(const char* name, bool try_program_dir, bool resolve);
[[nodiscard]] char* gen_findprogramdir(const char* name, bool try_program_dir, bool resolve);

void gen_prepend_progdir_to_path();

// The file in a program directory that names the install directory to use in its place.
inline constexpr const char* kHostRedirectFile = ".redirect_host32";

// The first line of dir/name, resolved against `dir`; null when there is none.
[[nodiscard]] char* gen_read_redirect(const char* dir, const char* name);

// Whether `dir`, or the directory that it redirects to, belongs to a development tree and not to an installation.
bool gen_dir_in_source_tree(const char* dir);

// The same of the program directory; each asks once.
bool gen_in_source_tree();
bool gen_progdir_in_source_tree();
