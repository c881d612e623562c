#include "platform/desktop.h"

#include <windows.h>
// These need the other first.
#include <objbase.h>
#include <shellapi.h>

namespace platform {

std::optional<std::string> classesRootText(const char* key) {
  char text[4097];
  DWORD bytes = sizeof text;
  // A value of the expandable kind counts as a text, and comes with its variables filled in.
  if (RegGetValueA(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, text, &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  return text;
}

bool shellOpen(const char* file) {
  constexpr intptr_t kLargestError = 32;
  [[maybe_unused]] static const HRESULT com =
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", file, nullptr, nullptr, SW_SHOWNORMAL)) >
         kLargestError;
}

}  // namespace platform
