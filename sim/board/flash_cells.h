#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace sim {

struct Sector {
  uint32_t offset = 0;
  uint32_t bytes = 0;
};

// The cells of one flash memory, little-endian. Programming only clears bits, and a word remembers that it was
// programmed, even with all ones.
class FlashCells {
 public:
  struct Sectors {
    uint32_t count;
    uint32_t bytes;
  };

  FlashCells(uint32_t base, const std::vector<Sectors>& layout);

  uint32_t base() const { return base_; }
  uint32_t size() const { return static_cast<uint32_t>(contents_.size()); }
  const std::vector<uint8_t>& contents() const { return contents_; }
  const std::vector<Sector>& sectors() const { return sectors_; }

  // Whether all these bytes lie in this memory.
  bool holds(uint64_t address, uint64_t bytes) const { return address >= base_ && address + bytes <= base_ + size(); }
  Sector sectorAt(uint32_t offset) const;
  bool isErased(uint32_t offset) const { return !programmed_.at(offset / 4); }

  // No value beyond the end and in a corrupt word.
  std::optional<uint32_t> read(uint32_t offset, unsigned bytes) const;
  void program(uint32_t offset, uint32_t word);

  // Erases every `stride`th byte's word of the sector that holds `offset`, in step with `offset`.
  void eraseSector(uint32_t offset, uint32_t stride = 4);

  // Makes a word unreadable until it is erased, as a failed error correction does.
  void corrupt(uint32_t offset) { corrupt_.insert(offset / 4); }

  // Programs every word with something that depends on its address: a chip that has been in use.
  void fillWithOldData();

 private:
  uint32_t base_;
  std::vector<Sector> sectors_;
  std::vector<uint8_t> contents_;
  std::vector<bool> programmed_;
  std::set<uint32_t> corrupt_;
};

}  // namespace sim
