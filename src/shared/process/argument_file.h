#pragma once

// An argument "@@NAME" stands for the lines of that file, one argument each. The argument "-remove_atatfile" is left
// out, and has the file deleted.

// Expands every such argument but the first; a file that cannot be read leaves its argument. The result is `argv`
// itself, or a new array that the caller frees. The texts from files are kept by the library.
[[nodiscard]] char** gen_expand_atatfiles(char** argv, int argc, int* out_argc);

// One step: a new array with `file` in place of `argv[*index]`, or null. `*index` moves to just before the argument
// that followed.
[[nodiscard]] char** gen_expand_atatfile(const char* file, char** argv, int* index, int* argc);

// When the arguments, with a separator each, take `limit` bytes or more, moves them into a temporary file and leaves
// one new argument that names it. `argv` has room for two entries. A failure is fatal. `argv` stays as it is when an
// argument would not come back from the file: an empty one, one led by white space, one with a line end, or the mark.
void gen_write_atatfile(char** argv, int limit);
