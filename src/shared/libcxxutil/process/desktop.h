#pragma once

#include <string>
#include <string_view>

// Programs for the user to look at. They are left running. The caller frees a `char*`; `error_text` may be null.

// The command line of the default browser, as the registry has it; null, with a static text, when it does not.
[[nodiscard]] char* ut_get_browser_command(int ignored, const char** error_text);

// The same with the URL in place of "%1", or else at the end.
[[nodiscard]] char* ut_browser_command_for(const char* url, const char** error_text);
// That step alone. Whatever the URL holds, it neither adds an argument nor becomes an option.
std::string browserCommandWith(std::string command, std::string_view url);

[[nodiscard]] bool ut_open_url_in_browser(const char* url, const char** error_text);

[[nodiscard]] bool ut_shell_open(const char* file_or_url);

// Starts `program options pid`; by default the IDE's debugger. A process that is to be debugged itself then waits for
// some seconds.
[[nodiscard]] bool ut_attach_debugger(int pid, const char* program, const char* options);
[[nodiscard]] bool ut_attach_debugger_to_self(const char* program, const char* options);
