#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Shared libraries, and the module that this code is part of.
namespace platform {

// Null, or false, on failure; `lastError` then says why.
void* loadLibrary(const char* path);
void* findExport(void* library, const char* name);
bool freeLibrary(void* library);

// The system's text for such an error; empty when it has none.
std::string libraryErrorText(uint32_t code);

// The full path of the process's executable; empty on failure.
std::string executablePath();

struct OwnModule {
  std::string path;  // empty when it was not found
  bool cannot_enumerate = false;
  bool cannot_name = false;
  bool too_many_modules = false;
};
OwnModule findOwnModule();

// This module's own section "gswitch"; empty when it has none.
std::span<std::byte> switchSection();

}  // namespace platform
