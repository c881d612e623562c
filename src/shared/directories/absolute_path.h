#pragma once

// Making a path absolute against the user's directories. Null gives null, and the caller frees a new result.

// Normalised, with "~" read as HOME and a relative path joined to the working directory. A URL and the empty path
// are copied as they are.
[[nodiscard]] char* gen_abspath(const char* path);

// The same with a relative path joined to `base`, unless that is null.
[[nodiscard]] char* gen_resolve_path(const char* base, const char* path);
