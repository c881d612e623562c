#pragma once

#include <cstdint>

// Facts about the machine and the process. Texts are the library's.

// Empty on failure.
const char* gen_gethostname();
// With its domain, where the resolver knows that. Without `use_cache` it is looked up again, in the same buffer.
const char* gen_getfullhostname(bool use_cache);

// Such as "Windows XP Service Pack 3", for `slot` 0 or 1; null for any other.
const char* gen_getosname(int slot);
bool gen_os_is_win98();
bool gen_os_at_least_xp();
bool gen_os_at_least_vista();
bool gen_os_at_least_win8();

// Of the volume that holds `path`. The free bytes are those available to this user, and 0 on failure.
bool gen_is_mvfs(const char* path);
uint64_t gen_diskfree(const char* path);

uint64_t gen_physical_memory();

int gen_getpid();
// True until the process has ended, also for one that this user may not look at; a handle that keeps an ended
// process does not make it alive.
bool gen_process_alive(int pid);

// Idle priority when `low` is positive, else normal.
bool gen_set_low_priority(int low);
