#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "services/flash/dor4aze/outcome.h"

// How many whole pages a block has; none when the page size is not set.
inline uint32_t pagesIn(uint32_t block_bytes, uint32_t page_bytes) { return page_bytes ? block_bytes / page_bytes : 0; }

// How many units it takes to cover these bytes.
inline uint32_t unitsCovering(uint32_t bytes, uint32_t unit_bytes) {
  return bytes / unit_bytes + (bytes % unit_bytes != 0);
}

// Which units of flash (pages, rows or words) are erased, or are to stay so: bit i % 8 of byte i / 8 for unit i.
class BlankMap {
 public:
  // Every unit written.
  BlankMap(uint32_t units, uint32_t unit_bytes) : units_(units), unit_bytes_(unit_bytes), bits_(bytesFor(units)) {}

  // The pages of a block that the host wants left erased. Its map may lack the last, partly used byte; those pages
  // then count as written. Any other length is an error.
  static BlankMap ofHost(uint64_t bi, int32_t block, uint32_t pages, uint32_t page_bytes, Outcome& outcome);

  static uint32_t bytesFor(uint32_t units) { return unitsCovering(units, 8); }

  uint32_t units() const { return units_; }

  // False beyond the map.
  bool isBlank(uint64_t unit) const { return unit < units_ && (bits_[unit / 8] >> unit % 8 & 1); }

  // The same flash in other units, the first of which lies `offset` bytes in. One is blank when all of it is.
  BlankMap regrouped(uint32_t offset, uint32_t units, uint32_t unit_bytes) const;

  std::span<uint8_t> bytes() { return bits_; }

 private:
  uint32_t units_;
  uint32_t unit_bytes_;
  std::vector<uint8_t> bits_;
};
