#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Input and output that print their own failures. `name` and `description` serve the message and may be null.

// Ends the program when the file cannot be opened.
[[nodiscard]] FILE* gen_fopen_or_exit(const char* path, const char* description, const char* mode);

// The number of items read, with a message when it is 0; -1 for a null buffer.
[[nodiscard]] int gen_safe_fread(const char* name, void* buffer, uint32_t size, uint32_t count, FILE* stream);
[[nodiscard]] int64_t gen_safe_fread64(const char* name, void* buffer, uint64_t size, uint64_t count, FILE* stream);

// Reads one item and returns `buffer` or, when that is null, a new zero-filled block that the caller frees.
[[nodiscard]] void* gen_safe_fread_alloc(const char* name, FILE* stream, void* buffer, size_t size);

// The number of items written, with a message when it is short.
[[nodiscard]] int gen_safe_fwrite(const char* name, const void* buffer, uint32_t size, uint32_t count, FILE* stream);
[[nodiscard]] int64_t gen_safe_fwrite64(const char* name, const void* buffer, uint64_t size, uint64_t count,
                                        FILE* stream);

// 0, or the failing result of the close; -1 for a null stream.
[[nodiscard]] int gen_safe_fclose(const char* name, const char* description, FILE* stream);

// These end the program when the seek fails.
int gen_safe_fseek(const char* name, FILE* stream, int32_t offset, int origin);
int gen_safe_fseek64(const char* name, FILE* stream, int64_t offset, int origin);

// The number of bytes, or -1. At most INT_MAX bytes move in one call; a count beyond 32 bits gets a message too.
[[nodiscard]] int gen_read(int descriptor, void* buffer, size_t count);
[[nodiscard]] int gen_write(int descriptor, const void* buffer, size_t count);
