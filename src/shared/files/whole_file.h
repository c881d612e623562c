#pragma once

// Reading a file by name, through the view path. The caller frees every text.

// A last line without a line feed counts. 0 when the file cannot be opened.
int gen_count_lines(const char* path);

// Reads up to `n` bytes: their number, or -1.
[[nodiscard]] int gen_read_bytes(const char* path, void* buffer, int n);

// 0 and the contents with a NUL after them, or -1, null and 0. `size` is optional. Fails from 2 GiB on.
[[nodiscard]] int gen_read_file(const char* path, char** block, int* size);

// The contents, as they are or with line ends translated. A failure ends the program.
[[nodiscard]] char* gen_read_text(const char* path);
[[nodiscard]] char* gen_read_text_translated(const char* path);

// Null when the file is empty or cannot be opened.
[[nodiscard]] char* gen_read_first_line_of(const char* path);

// The same of dir/name/sub, with a copy of `fallback` in place of null. `name`, `sub` and `fallback` may be null.
[[nodiscard]] char* gen_read_first_line(const char* dir, const char* name, const char* sub, const char* fallback);

// The words of a text or a file, in a null-terminated array for `gen_free_array`. `count` is optional. A null or
// empty text gives null, as does a file that cannot be read.
[[nodiscard]] char** gen_split_words(const char* s, int* count);
[[nodiscard]] char** gen_read_words(const char* path, int* count);

// Frees the first `n` strings and the array, which may be null.
void gen_free_array(char** array, int n);
