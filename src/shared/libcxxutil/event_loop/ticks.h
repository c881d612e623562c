#pragma once

#include <cstdint>

// Arithmetic on readings of `ut_tick_ms` that is right across the counter's wrap.

// Negative when `to` is the earlier one.
constexpr int ticksBetween(int from, int to) {
  return static_cast<int>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

constexpr int tickAfter(int tick, int ms) {
  return static_cast<int>(static_cast<uint32_t>(tick) + static_cast<uint32_t>(ms));
}
