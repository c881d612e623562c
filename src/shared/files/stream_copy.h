#pragma once

#include <cstdint>
#include <cstdio>

// Copies `n` bytes or, for a negative `n`, all that are left: 0, -1 when the input fails or ends early, -2 when a
// write falls short. After an odd `n` one more byte, the padding of an archive member, is read and dropped.
[[nodiscard]] int gen_copy_stream(FILE* from, FILE* to, int64_t n);

// Copy a file, as it is or with line ends translated, and flush the stream: 0 or -1.
[[nodiscard]] int gen_copy_file_to_stream(const char* path, FILE* stream);
[[nodiscard]] int gen_copy_text_file_to_stream(const char* path, FILE* stream);

// Appends formatted text to a file in text mode: 0 or -1.
[[nodiscard]] int gen_append_printf(const char* path, const char* format, ...);
