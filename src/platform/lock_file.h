#pragma once

#include <optional>
#include <string_view>

#include "platform/handles.h"

// A file that exists for as long as one process holds it.
namespace platform {

struct LockAttempt {
  OwnedHandle file;
  bool hopeless = false;  // it failed for want of the directory, or of room
};

// Fails when the file exists.
LockAttempt createLockFile(const char* path);
[[nodiscard]] bool writeLockFile(Handle file, std::string_view bytes);

// Closes the file, which goes away with that.
[[nodiscard]] bool releaseLockFile(Handle file, const char* path);

// Whether a living process holds the file.
bool isLockFileHeld(const char* path);

// Whether the last call failed only because the file is open somewhere, which keeps Windows from removing it.
bool failedForOpenFile();

// A number that tells this machine from others that share a file system.
std::optional<uint32_t> systemVolumeSerial();

}  // namespace platform
