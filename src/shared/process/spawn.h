#pragma once

#include <cstdint>

#include "platform/process.h"

// Starting child processes. A starter returns non-zero and the process's handle in `*process`, or 0 in both, and
// prints nothing. A standard handle of -1 is not given; `flags` are the `platform::k...` creation flags.

// Whether a detached child gets a hidden console of its own instead. Setting returns the previous value.
extern int gen_hide_detached_children;
int gen_set_hide_detached(int hide);
inline int gen_get_hide_detached() { return gen_hide_detached_children; }

// Whether an argument is quoted for holding an ampersand.
extern int gen_quote_ampersand_args;

// `application`, `directory` and `environment` may be null.
[[nodiscard]] int gen_create_process(const char* application, const char* command_line, const char* directory,
                                     int* process, int input, int output, int error, uint32_t flags,
                                     const char* environment);

// Every argument reaches the child as it is. A name without an extension gets ".exe". A batch file runs through
// COMSPEC, and is not started with an argument that the interpreter would act on: one with " % ! ^ & | < > or a line
// end. What follows the "/c" of cmd.exe is the command that it runs, as the arguments give it.
[[nodiscard]] int gen_spawnve(const char* program, const char* const* argv, const char* directory, int* process,
                              int input, int output, int error, uint32_t flags, const char* environment);
[[nodiscard]] int gen_spawnvp_cwd(const char* program, const char* const* argv, const char* directory, int* process,
                                  int input, int output, int error, uint32_t flags);
[[nodiscard]] int gen_spawnvp(const char* program, const char* const* argv, int* process, int input, int output,
                              int error, uint32_t flags);
[[nodiscard]] int gen_spawn_program(const char* program, int* process, int input, int output, int error,
                                    uint32_t flags);

// From a shell-style text, or from "cd DIRECTORY ; COMMAND", whose command is in Windows style. The text after the
// "/c" of cmd.exe runs as it would when typed there; only one that is nothing but the quoted name of a batch or command
// file, as the line that runs a command file is, runs that file whatever its folder is called.
[[nodiscard]] int gen_spawn_cmdline(const char* text, int* process, int input, int output, int error, uint32_t flags);
// That second form, with the two parts apart.
[[nodiscard]] int spawnCommandIn(const char* directory, const char* command, int* process,
                                 platform::StandardHandles handles, uint32_t flags);

// The handle of a process that has ended, with its code in `*exit_code` if that is not null; 0 after `timeout_ms`
// (negative: no limit); -1 on failure.
int gen_wait_processes(int* exit_code, bool wait_for_all, int timeout_ms, const int* processes, int count);

// Run a command to its end: its exit status, or -1. The output replaces `output_file`, which may be null; the option
// letter 'q' leaves the child without standard handles. When this process has no console, the child gets one that has
// no window.
int gen_system_to_file(const char* text, const char* output_file);
int gen_system_opts(const char* command_line, const char* options);
inline int gen_system(const char* command_line) { return gen_system_opts(command_line, ""); }

// Runs a program in place of this one; -1 when that fails.
int gen_execvp(const char* program, const char* const* argv);
