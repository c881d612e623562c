#pragma once

#include <cstdint>

// The kind of flash that the host is told this driver programs.
constexpr int32_t dor4aze_flash_type() { return 2; }
