#pragma once

#include "board/flash_board.h"

namespace sim {

struct RomPart {
  bool cortex_m0 = false;  // else the debugger sees the Cortex-M4, which has the other IPC channel
  uint16_t silicon_id = 0;
  bool dual_bank_code = false;
};

// A Cortex-M whose code flash, work flash and SFLASH only the system ROM can change, asked through an IPC channel.
// Erased work flash cannot be read.
class RomBoard : public FlashBoard {
 public:
  explicit RomBoard(RomPart part);

  void run(uint64_t start, const std::vector<uint64_t>& breakpoints, uint32_t timeout_ms) override;

 private:
  void addIdentification();
  void addMemories();
  void addChannel();
  uint32_t acquireChannel();
  uint32_t pollChannel();

  // The system ROM. Each call answers with a status word. While it serves one, it works in the RAM that it keeps for
  // itself, and what lay there is lost.
  void useReservedRam();
  uint32_t serve(uint32_t request);
  uint32_t eraseSector(uint32_t address);
  uint32_t programRow(uint32_t size_word, uint32_t address, uint32_t data);
  uint32_t writeSflashRow(uint32_t address, uint32_t data);
  uint32_t blankCheck(uint32_t address, uint64_t words);
  std::optional<uint32_t> objection(uint32_t address, uint64_t bytes, bool changes_flash);
  void copyToFlash(FlashCells& cells, uint32_t address, uint32_t data, uint32_t bytes);

  const RomPart part_;
  FlashCells& code_;
  FlashCells& work_;
  FlashCells& sflash_;
  std::map<uint32_t, uint32_t> write_enables_;
  bool contended_ = true;  // the first attempt at the channel fails
  bool locked_ = false;
  uint32_t request_ = 0;
  int busy_polls_ = 0;
};

}  // namespace sim
