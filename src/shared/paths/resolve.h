#pragma once

#include <cstddef>

// The system's full path names. Null gives null, and the caller frees a new result.

inline constexpr size_t kFullPathSize = 1024;

// The system's full path name, with the drive letter in upper case. A plain copy when the system has none that fits
// kFullPathSize bytes.
[[nodiscard]] char* gen_getfullpathname(const char* path);
