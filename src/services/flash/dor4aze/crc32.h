#pragma once

#include <array>
#include <cstdint>

// The CRC-32 of IEEE 802.3, as the host computes it of its own data.

inline constexpr uint32_t kCrc32Preset = 0xFFFFFFFF;

// The table for a byte at a time. The CRC agents get a copy of it.
const std::array<uint32_t, 256>& crc32_make_table();

// Takes bytes into a running register, without preset or inversion. A `len` below 1 touches nothing.
[[nodiscard]] uint32_t crc32_update(uint32_t crc, const uint8_t* data, int32_t len);

[[nodiscard]] uint32_t crc32(const uint8_t* data, int32_t len);

// The CRC of `count` copies of a byte. It remembers its last answer, since erased blocks are mostly of one size.
[[nodiscard]] uint32_t crc32_fill(int32_t count, uint8_t value);

[[nodiscard]] bool crc32_self_test();
