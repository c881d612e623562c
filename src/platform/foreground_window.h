#pragma once

namespace platform {

// Asks for the foreground without naming a window.
void setForegroundWindow();

enum class ForegroundGrant { kGranted, kRefused, kUnavailable };

// Lets any process bring its window to the foreground.
[[nodiscard]] ForegroundGrant allowAnyForegroundWindow();

}  // namespace platform
