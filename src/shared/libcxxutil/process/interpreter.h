#pragma once

// Commands for the command interpreter. The caller frees every text.

// A shell-style line that has the interpreter run `command`.
[[nodiscard]] char* ut_interpreter_command(const char* command);

// Writes the bytes of `text`, line ends as they are, into a new temporary ".cmd" file. Returns its name and, in
// `*interpreter_line`, the line that runs it; both are null when that fails.
[[nodiscard]] char* ut_make_command_file(const char* text, char** interpreter_line);
