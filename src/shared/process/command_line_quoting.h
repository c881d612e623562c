#pragma once

#include <string>
#include <string_view>

#include "shared/text/multibyte.h"

// Windows command lines. The caller frees each `char*`. A character of two bytes is taken whole (`characterLength`,
// by `is_lead` or the system's code page), so that a second byte that equals a backslash or a quote stays a part of it.

// In double quotes, such that a program finds exactly this one argument.
std::string quoteArgument(std::string_view argument, LeadByteTest is_lead = platform::isLeadByte);
[[nodiscard]] char* gen_quote_arg(const char* argument);

// The same only for an argument that needs it, or that holds one of the characters of `also`.
std::string quoteArgumentIfNeeded(std::string_view argument, std::string_view also = "",
                                  LeadByteTest is_lead = platform::isLeadByte);

// Turns the single quotes of a shell-style command into double ones.
std::string requoteCommand(std::string_view command, LeadByteTest is_lead = platform::isLeadByte);
[[nodiscard]] char* gen_cmdline_requote(const char* command);
