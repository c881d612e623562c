#pragma once

#include <cstdint>

// Milliseconds since the system started. It wraps, so compare readings only by their signed difference.
int ut_tick_ms();
// The same in 64 bits, which do not wrap: for spans of 25 days and more.
uint64_t ut_tick64_ms();

// The wall clock since 1601, UTC.
uint64_t ut_time_ms();
uint64_t ut_time_us();

// Seconds since 1970, also stored through `seconds` unless that is null. `gen_time` asks the hook.
int64_t gen_time(int64_t* seconds);
int64_t gen_default_time(int64_t* seconds);
extern int64_t (*gen_time_hook)(int64_t* seconds);

// The two with a result return 0.
int gen_sleep(unsigned seconds);
void gen_sleep_ms(unsigned ms);
int gen_yield();

// Waits up to `ms` for one of the first 64 sockets that are not -1 to be readable. Returns the time spent: at least 1
// when one is, and `ms` when none is.
unsigned gen_wait_readable(unsigned ms, int count, const int* sockets);
