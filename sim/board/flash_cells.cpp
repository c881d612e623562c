/*
 * Models flash as bytes plus two marks for each 32-bit word: programmed and corrupt. Programming
 * sets the first mark and clears bits; only erasing takes both marks away and brings the bits
 * back.
 */
#include "board/flash_cells.h"

#include <algorithm>

namespace sim {

FlashCells::FlashCells(uint32_t base, const std::vector<Sectors>& layout) : base_(base) {
  uint32_t offset = 0;
  for (const Sectors& run : layout) {
    // Runs of 3 sectors of 32 KiB and 4 of 8 KiB give the offsets 0, 0x8000, 0x10000, 0x18000,
    // 0x1A000 and so on, in the ascending order that sectorAt needs.
    for (uint32_t i = 0; i < run.count; ++i, offset += run.bytes) sectors_.push_back({offset, run.bytes});
  }
  contents_.assign(offset, 0xFF);
  programmed_.assign(offset / 4, false);
}

// Takes the last sector that starts at or before the offset. An offset beyond the end would give
// the last sector.
Sector FlashCells::sectorAt(uint32_t offset) const {
  return *std::prev(std::ranges::upper_bound(sectors_, offset, {}, &Sector::offset));
}

std::optional<uint32_t> FlashCells::read(uint32_t offset, unsigned bytes) const {
  if (offset + bytes > size() || corrupt_.contains(offset / 4)) return std::nullopt;
  uint32_t value = 0;
  for (unsigned i = 0; i < bytes; ++i) value |= uint32_t{contents_[offset + i]} << 8 * i;
  return value;
}

void FlashCells::program(uint32_t offset, uint32_t word) {
  programmed_.at(offset / 4) = true;
  // Old 0xF0 programmed with 0x3C leaves 0x30.
  for (unsigned i = 0; i < 4; ++i) contents_[offset + i] &= word >> 8 * i;
}

void FlashCells::eraseSector(uint32_t offset, uint32_t stride) {
  const Sector sector = sectorAt(offset);
  // With a stride of 8, an offset of 0x2005 starts 4 bytes into its sector and clears every other
  // word from there; the rest keep their contents and marks.
  for (uint32_t word = sector.offset + (offset % stride & ~3u); word < sector.offset + sector.bytes; word += stride) {
    std::fill_n(&contents_[word], 4, 0xFF);
    programmed_[word / 4] = false;
    corrupt_.erase(word / 4);
  }
}

void FlashCells::fillWithOldData() {
  for (uint32_t offset = 0; offset < size(); offset += 4) program(offset, (base_ + offset) * 0x9E3779B1u);
}

}  // namespace sim
