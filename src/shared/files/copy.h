#pragma once

// A copy gives 0 or -1. One that fails on the way leaves no target behind; copying a file onto itself fails and
// leaves it whole.

// The bytes alone.
[[nodiscard]] int gen_copy_file_data(const char* source, const char* target);

// The bytes and the mode.
[[nodiscard]] int gen_copy_file(const char* source, const char* target);
[[nodiscard]] int gen_copyfile(const char* source, const char* target);

// The same, but a target that cannot be overwritten is removed first, and a failure to open always sets errno.
[[nodiscard]] int gen_copy_file_force(const char* source, const char* target);

// Copies all that is left of one descriptor to another. False when a read fails or a write falls short.
[[nodiscard]] bool copyDescriptor(int from, int to);

// 0 for equal contents, 1 for different ones, -1 for a failure. A file that cannot be opened gets an error message.
[[nodiscard]] int gen_compare_files(const char* a, const char* b);

// Cut or extend a file to `length` bytes: 0 or -1.
[[nodiscard]] int gen_truncate(const char* path, int length);
[[nodiscard]] int gen_ftruncate(int descriptor, int length);
