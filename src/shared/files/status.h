#pragma once

#include <cstdint>

#include "platform/file_status.h"

using gen_statbuf = platform::FileStatus;

// 0, or -1 and an all-zero record. The path is not looked up in the view path.
[[nodiscard]] int gen_stat64(const char* path, gen_statbuf* status);
[[nodiscard]] int gen_fstat64(int descriptor, gen_statbuf* status);

// The size through the view path. It is negative from 2 GiB on, and -1 for a missing file and (ERANGE) from 4 GiB on.
[[nodiscard]] int gen_filesize(const char* path);

// -1 for a missing file.
[[nodiscard]] int64_t gen_filesize64(const char* path);

// 1 for a directory, 0 for anything else or nothing, -1 for a null or empty path.
int gen_isdir(const char* path);
int gen_isdir_in(const char* dir, const char* name);

// 1 for a file, 0 for a directory, -1 for nothing. A name with no extension is tested with ".exe".
int gen_isprogram(const char* path);

// Whether any node of the view path has it. Leaves errno as it is.
bool gen_exists(const char* path);

// The library does not read links: these give false and -1.
bool gen_have_symlinks();
[[nodiscard]] int gen_readlink(const char* path, char* buffer, int len);
