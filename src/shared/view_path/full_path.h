#pragma once

// The system's full path names, which the view path leaves alone while it is active. The caller frees a new result.

// The system's full path name, but a plain copy while the view path is active.
[[nodiscard]] char* fullPathUnlessViewed(const char* path);

// Writes that into the kFullPathSize bytes at `buffer` and returns `buffer`. A name that does not fit gives null and
// an empty buffer.
[[nodiscard]] char* gen_fullpath_into(const char* path, char* buffer);
