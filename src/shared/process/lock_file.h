#pragma once

#include <cstdint>

// Locks between processes. The lock of a path is a file beside it, with the extension ".lock", that records its holder
// and goes away when it is released or the holder ends. A living holder's lock is never broken.

struct gen_lockhandle;

// Tries ten times a second for `wait_seconds`: once for 0, without end for -1. A file that was left behind is broken
// when its holder ran on this machine, or when it is older than `stale_seconds` (-1: never). `*hard_error`, which may
// be null, says that trying again is of no use.
[[nodiscard]] bool gen_lockfile(const char* path, gen_lockhandle** lock, int wait_seconds, int stale_seconds,
                                bool* hard_error);
[[nodiscard]] bool gen_lockfile_simple(const char* path, gen_lockhandle** lock, int wait_seconds, int stale_seconds);

// Releases and frees `lock`; false for null, and when closing fails.
bool gen_unlockfile(gen_lockhandle* lock);

// The exit handler, which releases what is still held. Nothing is freed after it.
void gen_unlock_all_file_locks();

// The steps of `gen_lockfile`. The first is false when a file to be broken cannot be removed; it may leave a lock in
// `*secondary` that the caller releases after its own attempt. The second writes the record into a new file.
[[nodiscard]] bool remove_stale_lock(const char* lock_path, int stale_seconds, const char* disk_id,
                                     gen_lockhandle** secondary);
[[nodiscard]] bool create_lock_file(int file, const char* disk_id, int pid);

// The number by which a record names this machine; 0 and false when there is none.
bool gen_volume_serial(uint64_t* serial);
