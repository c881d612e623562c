#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The standard CRC-32 (IEEE 802.3).
uint32_t gen_crc32(const void* data, size_t n);

// Runs more bytes through the register of the standard CRC-32; inverts nothing.
uint32_t gen_crc32_continue(const void* data, size_t n, uint32_t crc);

// The table by which the standard CRC-32 takes a byte at a time: entry i is the register i after eight steps.
const std::array<uint32_t, 256>& gen_crc32_table();

// The same with any reflected polynomial.
uint32_t gen_crc32_lsb_update(const void* data, size_t n, uint32_t crc, uint32_t poly);

// Updates `*crc` most significant bit first; inverts nothing.
void gen_crc32_msb_update(const void* data, size_t n, uint32_t* crc, uint32_t poly);

// The same with the polynomial 0x10211021.
void gen_crc32_msb(const void* data, size_t n, uint32_t* crc);
