#pragma once

#include "shared/core/format_check.h"

// The static text of an `STPError` for a Windows Sockets error number.
const char* readFailureText(int error);
const char* writeFailureText(int error);
const char* connectFailureText(int error);

// Prints to standard error, after the program's name.
GEN_PRINTF_FORMAT(1, 2) void stp_errprintf(const char* format, ...);
