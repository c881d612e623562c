#pragma once

#include <cstdint>

// Whether `s` has a "://" with no ':' or '/' before it. False for null.
bool gen_isurl(const char* s);

// The parts of "scheme://host/path". Each is null when `s` has no "://".

// Where the host starts in `s`; `len` receives its length.
const char* gen_url_host_span(const char* s, uint64_t* len);

// What follows the host in `s`: a '/' or the terminating NUL.
const char* gen_url_path(const char* s);

// Copies, which the caller frees.
[[nodiscard]] char* gen_url_host(const char* s);
[[nodiscard]] char* gen_url_scheme(const char* s);
