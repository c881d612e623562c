#pragma once

#include <optional>
#include <string>

namespace platform {

// The value of a variable, valid until the variable changes; null when it is unset. PATH is a ';' list.
const char* environmentValue(const char* name);

// Copies both texts. The empty value leaves the variable set, and empty. False for a name with '='.
[[nodiscard]] bool setEnvironmentValue(const char* name, const char* value);

// The name of the account that the process runs under.
std::optional<std::string> userName();

// Where the system keeps that account's application data; the directory is created when it is missing.
std::optional<std::string> applicationDataDirectory();

}  // namespace platform
