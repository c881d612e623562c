#include "platform/foreground_window.h"

#include <windows.h>

#include <bit>

namespace platform {

void setForegroundWindow() { SetForegroundWindow(nullptr); }

ForegroundGrant allowAnyForegroundWindow() {
  static const auto allow = std::bit_cast<decltype(&AllowSetForegroundWindow)>(
      GetProcAddress(GetModuleHandleA("USER32"), "AllowSetForegroundWindow"));
  if (!allow) return ForegroundGrant::kUnavailable;
  return allow(ASFW_ANY) ? ForegroundGrant::kGranted : ForegroundGrant::kRefused;
}

}  // namespace platform
