#pragma once

#include <string>
#include <string_view>

// Windows command lines. The caller frees each `char*`.

// In double quotes, such that a program finds exactly this one argument.
std::string quoteArgument(std::string_view argument);
[[nodiscard]] char* gen_quote_arg(const char* argument);

// The same only for an argument that needs it, or that holds one of the characters of `also`.
std::string quoteArgumentIfNeeded(std::string_view argument, std::string_view also = "");

// Turns the single quotes of a shell-style command into double ones.
[[nodiscard]] char* gen_cmdline_requote(const char* command);
