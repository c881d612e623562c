#pragma once

// Creating directories. `mode` has no effect.
inline constexpr int kDefaultDirectoryMode = 0755;

// 0, or -1 also when it exists.
[[nodiscard]] int gen_mkdir_raw(const char* path, int mode);

// 0 when it was created or is a directory already, else -1.
[[nodiscard]] int gen_mkdir(const char* path, int mode);

// The same, with the missing directories above it.
[[nodiscard]] int gen_mkdir_recursive(const char* path, int mode);

// Likewise, but true for success, and for a null or empty path.
[[nodiscard]] bool gen_mkdir_parents(const char* path, int mode);
