#pragma once

#include <cstdio>

#include "shared/libcxxutil/process/ut_pipe.h"

class UTStringList;

// Starting a child with a console of its own that has no window, so that the programs it starts write to its pipes
// too. Each pipe pointer that is not null gets the caller's end of that stream, which
// the caller deletes. A failure is silent, and leaves nothing behind.

// With `merge_stderr` both outputs share a pipe, and `*stderr_pipe` is null. With `dash_argv0` the program is `argv[0]`
// without its first character. The variables of the two lists, which may be null, hide those of this process.
[[nodiscard]] bool ut_spawn(char** argv, int argc, const char* directory, int* process, UTPipeHandle** stdin_pipe,
                            UTPipeHandle** stdout_pipe, UTPipeHandle** stderr_pipe, bool merge_stderr, bool dash_argv0,
                            const UTStringList* env_names, const UTStringList* env_values);
[[nodiscard]] bool ut_spawn_command_line(const char* command_line, int* process, UTPipeHandle** stdin_pipe,
                                         UTPipeHandle** stdout_pipe, UTPipeHandle** stderr_pipe, bool merge_stderr,
                                         const char* directory, bool dash_argv0);

// Starts a command as `gen_spawn_cmdline` does, with the chosen outputs going to a stream; or appended to a file, which
// with a null name is standard output.
[[nodiscard]] bool ut_run_to_stream(const char* command_line, int* process, UTPipeHandle** stdin_pipe,
                                    bool stdout_to_stream, bool stderr_to_stream, FILE* stream, bool unbuffered,
                                    const char* directory);
[[nodiscard]] bool ut_run_to_file(const char* command_line, int* process, UTPipeHandle** stdin_pipe,
                                  bool stdout_to_file, bool stderr_to_file, const char* file_name, bool unbuffered,
                                  const char* directory);

// Whether a command line has too many characters to be started; false for null.
bool ut_cmdline_too_long(const char* command_line);
