#pragma once

// Shared libraries. A failure is null or false, and `twk_shared_library_error` then says why.

// Hands the library this module's switch arguments. `flags` has no effect.
[[nodiscard]] void* twk_open_shared_library(const char* path, int flags);
bool twk_close_shared_library(void* library);

[[nodiscard]] void* twk_get_shared_library_func_ptr(void* library, const char* name);
// The same, with an error message for a name that is missing.
[[nodiscard]] void* twk_resolve_shared_library_func(void* library, const char* name);

// The system's text for the outcome of the last call, which it then forgets; when that text has none, or one of 100
// bytes or more, "Unknown dynamic library error: " and the code. It lasts until the next call.
const char* twk_shared_library_error();
