#pragma once

// The static text of an `STPError` for a Windows Sockets error number.
const char* readFailureText(int error);
const char* writeFailureText(int error);
const char* connectFailureText(int error);

// Prints to standard error, after the program's name.
void stp_errprintf(const char* format, ...);
