#include "platform/lock_file.h"

#include "platform/win32/native_handle.h"

namespace platform {

LockAttempt createLockFile(const char* path) {
  const Handle file = fromNative(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                             FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  const DWORD error = file == kNoHandle ? GetLastError() : ERROR_SUCCESS;
  return {OwnedHandle(file), error == ERROR_PATH_NOT_FOUND || error == ERROR_DISK_FULL};
}

bool writeLockFile(Handle file, std::string_view bytes) {
  DWORD written = 0;
  return WriteFile(toNative(file), bytes.data(), bytes.size(), &written, nullptr) && written == bytes.size();
}

bool releaseLockFile(Handle file, const char* /*path*/) { return closeHandle(file); }

bool isLockFileHeld(const char* path) {
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const OwnedHandle file(fromNative(CreateFileA(path, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr)));
  return !file && failedForOpenFile();
}

bool failedForOpenFile() { return GetLastError() == ERROR_SHARING_VIOLATION; }

std::optional<uint32_t> systemVolumeSerial() {
  for (const char* root : {"C:\\", static_cast<const char*>(nullptr)}) {
    DWORD serial = 0;
    if (GetVolumeInformationA(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) return serial;
  }
  return std::nullopt;
}

}  // namespace platform
