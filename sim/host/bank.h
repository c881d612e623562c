#pragma once

#include <map>

#include "host/codec.h"

namespace sim {

// An erase block, as the driver's regions define it.
struct Block {
  uint32_t offset = 0;
  uint32_t bytes = 0;
  bool valid = false;
  uint32_t page_bytes = 0;
};

// What the host keeps for one flash bank.
struct Bank {
  // The block of this number; an empty, invalid one when there is none.
  Block block(uint64_t number) const { return blocks.contains(number) ? blocks.at(number) : Block{}; }
  uint64_t addressOf(uint64_t number) const { return base + block(number).offset; }

  uint32_t number = 0;
  uint64_t handle = 0;
  uint64_t base = 0;
  std::vector<uint32_t> arch_info = std::vector<uint32_t>(32);
  std::map<uint64_t, Block> blocks;
  std::map<uint64_t, Bytes> block_buffers;  // what the user wants in each block,
  std::map<uint64_t, Bytes> blank_maps;     // and which of its pages are to stay erased
  bool set_up = false;
  uint32_t device_bits = 0;
  uint32_t chip_bits = 0;
  uint32_t erased_value = 0xFF;
  uint32_t erase_timeout_s = 10;
  uint32_t timed_block = 0;
  int64_t timer_start = 0;
};

}  // namespace sim
