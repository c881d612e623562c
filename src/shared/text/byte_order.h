#pragma once

#include <cstdint>

constexpr uint16_t gen_bswap16(unsigned value) { return static_cast<uint16_t>(value << 8 | (value >> 8 & 0xFF)); }
constexpr uint32_t gen_bswap32(uint32_t value) { return uint32_t{gen_bswap16(value)} << 16 | gen_bswap16(value >> 16); }
constexpr uint64_t gen_bswap64(uint64_t value) {
  return uint64_t{gen_bswap32(static_cast<uint32_t>(value))} << 32 | gen_bswap32(static_cast<uint32_t>(value >> 32));
}

// Store and load four bytes at any alignment. False, with nothing done, when a pointer is null.
bool gen_put_uint32(uint32_t value, void* out, bool big_endian);
bool gen_get_uint32(const void* in, uint32_t* value, bool big_endian);

// Reverses every group of `unit` bytes in place. False, with an error message, when `buffer` is null or `unit` does
// not divide `size`.
[[nodiscard]] bool gen_switch_endian(void* buffer, uint64_t size, uint64_t unit);
