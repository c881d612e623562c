#pragma once

#include <cstdint>

#include "platform/file_status.h"

// Times are in seconds since 1970; the bits of `mode` are `platform::kMode...`.
struct gen_statbuf {
  uint64_t dev = 0;
  uint32_t mode = 0;
  int32_t nlink = 0;
  int32_t uid = 0;
  int32_t gid = 0;
  uint64_t rdev = 0;
  int32_t size = 0;  // the low 32 bits
  int32_t reserved1[2] = {};
  int64_t atime = 0;
  int64_t mtime = 0;
  int64_t ctime = 0;
  uint64_t ino = 0;
  int64_t size64 = 0;
  uint64_t reserved2 = 0;

  bool isDirectory() const { return (mode & platform::kModeTypeMask) == platform::kModeDirectory; }
};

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
