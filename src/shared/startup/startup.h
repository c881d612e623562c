#pragma once

#include "shared/logging/halyx_log.h"

// Start-up of the library: sockets, the program's name and path, the switches, this thread's log context and the
// view-path mode. It may run again, and reports nothing.

// For a program. Switch arguments are removed from the vector, and the rest go into the host's log.
void gen_init(int* argc, char*** argv, int hook_argument, int viewpath_mode);
// For a library that another program has loaded from the file `name`.
void gen_init_module(const char* name, int hook_argument, int viewpath_mode);
void gen_init_core(bool is_program, int* argc, char*** argv, int hook_argument, int viewpath_mode);

// Set it beforehand to keep start-up from creating a log context.
extern bool gen_init_log_context_done;

// The calling thread's context in the host's log, which is created when it is missing.
inline halyx_log_context* gen_init_log_context() { return halyx_log_thread_context(); }

// Undoes what can be undone, once. Nothing calls it by itself.
void gen_destruct();

void gen_set_memory_priority();

// The places for a program's own start-up and teardown; this library needs neither.
inline void gen_init_hook(const char* /*program_path*/, int /*hook_argument*/) {}
inline void gen_destruct_twk() {}
