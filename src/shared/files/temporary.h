#pragma once

#include <cstdio>

// The first that can be read of TMP, TEMP and `fallback`; else the root directory, or ".". It is chosen once, and
// again for each call with a fallback; the text lasts until another directory is chosen.
const char* gen_tmpdir(const char* fallback);

// Turns the `dir` of the calls below into the directory to use; `gen_tmpdir` at first.
extern const char* (*gen_tmpdir_hook)(const char* preferred);

// Makes up to three unused names on one base, "tw_" with the process id and a counter, or BUILDER_TEMPORARY_NAME, in
// the directory that the hook gives for `dir`. Returns the first name, or null. With a null `buf1` that name is new
// and the caller frees it; the other buffers and all extensions are optional. A buffer must hold `dir` (for null, what
// the hook gives for null), a separator, a base of 15 characters, the extension and a NUL. A name that would not fit,
// an imposed one or one in a longer directory from the hook, fails, and nothing is written.
[[nodiscard]] char* gen_tmpnames(const char* dir, char* buf1, const char* ext1, char* buf2, const char* ext2,
                                 char* buf3, const char* ext3);
[[nodiscard]] char* gen_tmpname(const char* dir, char* buf, const char* ext);

// The same in `dir` itself, without the hook.
[[nodiscard]] char* gen_tmpname_in(const char* dir, char* buf1, const char* ext1, char* buf2, const char* ext2,
                                   char* buf3, const char* ext3);

// One name, made together with an unused name with `ext2` in `dir2`. Its buffer is sized as for `gen_tmpnames`.
[[nodiscard]] char* gen_tmpname2(const char* dir, char* buf, const char* ext, const char* dir2, const char* ext2);

// A new name in the directory of `path` or, for null, in the temporary directory.
[[nodiscard]] char* gen_tmpname_beside(const char* path, const char* ext);

// An unused name for a directory, and such a directory just created. The caller frees the name; null is a failure.
[[nodiscard]] char* gen_tmpdirname(const char* dir);
[[nodiscard]] char* gen_mktmpdir(const char* dir, int mode);

// Replaces the "XXXXXX" that ends `pattern` and creates that file, which nobody else has: its descriptor or a stream
// on it; -1 or null for a failure.
[[nodiscard]] int gen_mkstemp(char* pattern);
[[nodiscard]] FILE* gen_mkstemp_fopen(char* pattern, const char* mode);
