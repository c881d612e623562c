#pragma once

#include <cstdio>

#include "platform/files.h"
#include "shared/files/status.h"

// The runtime's file calls with no look-up in the view path. A null argument fails, and an open that is interrupted
// is tried again.

[[nodiscard]] int V_raw_access(const char* name, int mode);
[[nodiscard]] int V_raw_chdir(const char* name);
[[nodiscard]] int V_raw_creat(const char* name, int mode);
[[nodiscard]] int V_raw_open(const char* name, int flags, int mode);
[[nodiscard]] FILE* V_raw_fopen(const char* name, const char* mode);  // not inherited by child processes
[[nodiscard]] FILE* V_raw_freopen(const char* name, const char* mode, FILE* stream);
[[nodiscard]] int V_raw_remove(const char* name);

// These fail with ERANGE from 4 GiB on.
[[nodiscard]] int V_raw_stat(const char* name, gen_statbuf* status);
[[nodiscard]] int V_raw_fstat(int descriptor, gen_statbuf* status);
