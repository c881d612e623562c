#pragma once

// Every stop of the library ends through this hook. `reason` may be null. When a replacement returns, so does whatever
// called it.
extern void (*gen_exit_hook)(int code, const char* reason);

// The default. It frees nothing from then on and runs the exit handlers; called by one of those, it ends at once.
[[noreturn]] void gen_exit(int code, const char* reason = nullptr);
bool gen_is_exiting();

void gen_exit0();
void gen_noop_free(void* block);

// Told why the program is about to stop. The defaults record nothing, and store 0 through `dump` if that is not null.
extern int (*gen_crash_reason)(const char* tag, int detail);
extern void (*gen_crash_dump)(int* dump, const char* reason);
