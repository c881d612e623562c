#pragma once

#include <cstddef>

// Making a path absolute. Null gives null, and the caller frees a new result.

// Normalised, with "~" read as HOME and a relative path joined to the working directory. A URL and the empty path
// are copied as they are.
[[nodiscard]] char* gen_abspath(const char* path);

// The same with a relative path joined to `base`, unless that is null.
[[nodiscard]] char* gen_resolve_path(const char* base, const char* path);

inline constexpr size_t kFullPathSize = 1024;

// The system's full path name, with the drive letter in upper case. A plain copy when the system has none that fits
// kFullPathSize bytes.
[[nodiscard]] char* gen_getfullpathname(const char* path);
