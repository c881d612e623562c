#include "platform/environment.h"

#include <lmcons.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The older way to a shell folder.
bool folderFromItemList(int folder, char* path) {
  ITEMIDLIST* items = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, folder, &items))) return false;
  const bool converted = SHGetPathFromIDListA(items, path);
  if (IMalloc* allocator = nullptr; SUCCEEDED(SHGetMalloc(&allocator))) {
    allocator->Free(items);
    allocator->Release();
  }
  return converted;
}

}  // namespace

const char* environmentValue(const char* name) { return std::getenv(name); }

bool setEnvironmentValue(const char* name, const char* value) {
  if (std::strchr(name, '=') || _putenv((std::string(name) + '=' + value).c_str()) != 0) return false;
  // The runtime removes a variable that it is given empty. The system's environment, which children inherit, can hold
  // it empty, and the runtime's copy then keeps it removed, which reads the same.
  return *value != '\0' || SetEnvironmentVariableA(name, "");
}

std::optional<std::string> userName() {
  char name[UNLEN + 1] = {};
  DWORD size = sizeof name;
  if (!GetUserNameA(name, &size)) return std::nullopt;
  return name;
}

std::optional<std::string> applicationDataDirectory() {
  char path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, TRUE) && !folderFromItemList(CSIDL_APPDATA, path)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace platform
