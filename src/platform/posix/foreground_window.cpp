#include "platform/foreground_window.h"

namespace platform {

// There are no windows here.
void setForegroundWindow() {}
ForegroundGrant allowAnyForegroundWindow() { return ForegroundGrant::kUnavailable; }

}  // namespace platform
