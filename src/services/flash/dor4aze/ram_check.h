#pragma once

#include <cstdint>

// Whether the bank's target has the RAM for the agents. When not, `text` says so; it holds `kRamTextBytes`.
inline constexpr int kRamTextBytes = 64;
[[nodiscard]] bool dor4aze_check_ram(uint64_t bi, char* text);
[[nodiscard]] inline uint8_t dor4aze_ram_ok(uint64_t bi, char* text) { return dor4aze_check_ram(bi, text); }
