#pragma once

#include <cstdint>

// Times are in seconds since 1970.

// 1 when `a` was modified later than `b` or `b` is missing, 0 when not, -1 when `a` is missing.
int gen_isnewer(const char* a, const char* b);

// 1 or 0, or -1 when the file is missing.
int gen_modified_after(const char* path, int64_t time);

// The next three give 0 or -1.

// With `now`, both times are the present.
[[nodiscard]] int gen_set_filetimes(const char* path, int64_t access_time, int64_t modification_time, bool now);

// Leaves errno as it is.
[[nodiscard]] int gen_copy_filetimes(const char* source, const char* target);

// Creates the file, or sets its times to the present even when it is read-only.
[[nodiscard]] int gen_touch(const char* path);
