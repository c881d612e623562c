#pragma once

#include <cstdio>

#include "platform/files.h"
#include "shared/files/status.h"

// The runtime's file calls through the view path; while that is off, the plain calls. A null argument fails. Flags
// are `platform::kOpen...` and access modes `platform::kAccess...`.

// An open that is to change a file of a lower node fails when the file cannot be copied into node 1, unless it
// truncates the file ("w", kOpenTruncate); that one goes on in node 1.
[[nodiscard]] int V_open(const char* name, int flags, int mode);
[[nodiscard]] FILE* V_fopen(const char* name, const char* mode);  // not inherited by child processes
[[nodiscard]] FILE* V_freopen(const char* name, const char* mode, FILE* stream);

// Of `mode`, only the owner's read and write bits count.
[[nodiscard]] int V_creat(const char* name, int mode);

// A test for execution is one for reading. A file of a lower node counts as writable.
[[nodiscard]] int V_access(const char* name, int mode);

// The same without the test for writing.
[[nodiscard]] int V_access_read(const char* name, int mode);

// Fails with ERANGE from 4 GiB on.
[[nodiscard]] int V_stat(const char* name, gen_statbuf* status);

// Creates the directory in node 1 when only a lower node has it.
[[nodiscard]] int V_chdir(const char* name);

// The status that `V_chdir` goes by; it has no limit on the size.
[[nodiscard]] int V_chdir_stat(const char* name, gen_statbuf* status);

// A file of a lower node stays, with EPERM.
[[nodiscard]] int V_remove(const char* name);
