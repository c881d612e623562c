/*
 * Computes CRC-32 checksums in both bit orders, by table for the standard polynomial and bit by
 * bit for others. The caller carries the register from call to call. Only gen_crc32 sets its start
 * and inverts the end.
 */
#include "shared/text/crc32.h"

#include <span>

namespace {

constexpr uint32_t kStandardPolynomial = 0xEDB88320;  // reflected
constexpr uint32_t kMsbPolynomial = 0x10211021;

std::span<const uint8_t> bytesOf(const void* data, size_t n) { return {static_cast<const uint8_t*>(data), n}; }

constexpr std::array<uint32_t, 256> kStandardTable = [] {
  std::array<uint32_t, 256> entries{};
  for (uint32_t index = 0; index < entries.size(); ++index) {
    uint32_t entry = index;
    // The bit shifted out decides whether the polynomial is mixed in: index 128 shifts down to 1
    // in seven steps, and the eighth makes it 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit) entry = (entry >> 1) ^ (entry & 1 ? kStandardPolynomial : 0);
    entries[index] = entry;
  }
  return entries;
}();

}  // namespace

uint32_t gen_crc32(const void* data, size_t n) { return ~gen_crc32_continue(data, n, UINT32_MAX); }

uint32_t gen_crc32_continue(const void* data, size_t n, uint32_t crc) {
  for (const uint8_t byte : bytesOf(data, n)) crc = (crc >> 8) ^ kStandardTable[(crc ^ byte) & 0xFF];
  return crc;
}

const std::array<uint32_t, 256>& gen_crc32_table() { return kStandardTable; }

uint32_t gen_crc32_lsb_update(const void* data, size_t n, uint32_t crc, uint32_t poly) {
  for (const uint8_t byte : bytesOf(data, n)) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? poly : 0);
  }
  return crc;
}

void gen_crc32_msb_update(const void* data, size_t n, uint32_t* crc, uint32_t poly) {
  // Widened to 32 bits, since a uint8_t would promote to int and the shift by 24 could reach its
  // sign bit.
  for (const uint32_t byte : bytesOf(data, n)) {
    *crc ^= byte << 24;
    for (int bit = 0; bit < 8; ++bit) *crc = (*crc << 1) ^ (*crc >> 31 ? poly : 0);
  }
}

void gen_crc32_msb(const void* data, size_t n, uint32_t* crc) { gen_crc32_msb_update(data, n, crc, kMsbPolynomial); }
