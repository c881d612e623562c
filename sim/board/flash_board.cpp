/*
 * Holds the table of simulated parts and makes a board from a part's name. The parts fall into two
 * maps, one for each board class, and the map in which a name is found decides which class is
 * made. A new part of either kind therefore needs only an entry here, and boardNames and makeBoard
 * pick it up.
 */
#include "board/flash_board.h"

#include "board/rom_board.h"
#include "board/tcm_board.h"

namespace sim {
namespace {

constexpr uint32_t kKiB = 1024;

const std::map<std::string_view, TcmPart>& tcmParts() {
  using enum CodeSectors;
  // Built on the first call and shared afterwards. The keys only refer to their text, so they must
  // be string literals or live as long. A field that an entry leaves out keeps the default that
  // TcmPart gives it.
  static const std::map<std::string_view, TcmPart> parts = {
      {"r100",
       {.sysidr = 0x20000100,
        .code_base = 0x01000000,
        .code = {{kInterleaved, 3, 32 * kKiB}, {kSmallA, 2, 8 * kKiB}, {kSmallB, 2, 8 * kKiB}},
        .work_base = 0xB0440000,
        .work = WorkFlash::kEeprom}},
      {"r200",
       {.sysidr = 0x20000200,
        .second_register_bank = true,
        .code_base = 0x00800000,
        .code_mirror = 0x01800000,
        .code = {{kLarge, 3, 16 * kKiB}, {kSmallA, 3, 8 * kKiB}},
        .work_base = 0xB04C0000,
        .work = WorkFlash::kSharedEeprom}},
      {"r300",
       {.sysidr = 0x20000300,
        .code_base = 0x019E8000,
        .code = {{kUniform, 6, 8 * kKiB}},
        .work_base = 0x0E000000,
        .work = WorkFlash::kWide}},
      {"r400",
       {.sysidr = 0x20000400,
        .code_base = 0x05000000,
        .code = {{kInterleaved, 2, 32 * kKiB}, {kSmallB, 2, 8 * kKiB}, {kSmallA, 2, 8 * kKiB}},
        .work_base = 0x0E200000,
        .work = WorkFlash::kNarrowBehindMpu}},
      {"r500",
       {.sysidr = kOneHotSysidr,
        .code_base = 0x07000000,
        .code = {{kUniform, 4, 8 * kKiB}},
        .work_base = 0x0E010000,
        .work = WorkFlash::kNarrow}},
  };
  return parts;
}

const std::map<std::string_view, RomPart>& romParts() {
  static const std::map<std::string_view, RomPart> parts = {
      {"m100", {.cortex_m0 = true, .silicon_id = 0x5101}},
      {"m200", {.cortex_m0 = false, .silicon_id = 0x5207, .dual_bank_code = true}},
  };
  return parts;
}

}  // namespace

// The whole range must lie in one memory, so a range that runs past the end of its memory gives
// null even if another one follows directly. The pointer stays valid when more flash is added, as
// a deque does not move its elements when it grows at the end.
FlashCells* FlashBoard::flashAt(uint64_t address, uint64_t bytes) {
  for (FlashCells& cells : flash_) {
    if (cells.holds(address, bytes)) return &cells;
  }
  return nullptr;
}

// TCM parts come first, and each group is in the maps' alphabetical order: r100 to r500, then m100
// and m200.
std::vector<std::string_view> boardNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, part] : tcmParts()) names.push_back(name);
  for (const auto& [name, part] : romParts()) names.push_back(name);
  return names;
}

// The TCM parts are searched first, so a name in both maps would hide the ROM part.
std::unique_ptr<FlashBoard> makeBoard(std::string_view name) {
  if (tcmParts().contains(name)) return std::make_unique<TcmBoard>(tcmParts().at(name));
  if (romParts().contains(name)) return std::make_unique<RomBoard>(romParts().at(name));
  return nullptr;
}

std::string chipDirectory() { return SIM_CHIP_DIRECTORY; }

}  // namespace sim
