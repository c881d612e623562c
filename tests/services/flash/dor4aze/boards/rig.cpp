/*
 * Sets up what the board tests share: a simulated board, a host with the driver, an opened bank
 * and one chosen block. A kind's name picks its row from a single table, and the constructor fills
 * the flash with old data so that an erase has something to remove. The read helpers go to the
 * simulated cells directly, so a fault in the driver cannot hide itself.
 */
#include "rig.h"

#include <algorithm>
#include <random>

const std::vector<BankKind>& bankKinds() {
  static const std::vector<BankKind> kinds = {
      {"interleaved", "r100", 0x01000000, 1},
      {"small_a", "r100", 0x01000000, 4},
      {"small_b", "r100", 0x01000000, 5},
      {"small_b_below_a", "r400", 0x05000000, 3},
      {"small_a_above_b", "r400", 0x05000000, 4},
      {"mirrored_large", "r200", 0x00800000, 1},
      {"mirrored_small", "r200", 0x00800000, 4},
      {"uniform", "r300", 0x019E8000, 1},
      {"eeprom", "r100", 0xB0440000, 1},
      {"shared_eeprom", "r200", 0xB04C0000, 2},
      {"work_64", "r300", 0x0E000000, 1},
      {"work_mpu", "r400", 0x0E200000, 2},
      {"work_one_hot", "r500", 0x0E010000, 2},
      {"rom_code_m0", "m100", 0x10000000, 4},
      {"rom_code_m4", "m200", 0x10000000, 1},
      {"rom_work", "m100", 0x14000000, 1},
      {"rom_work_unmapped", "m200", 0x14000000, 1, "&wflash_blank_skip=no"},
      {"sflash", "m100", 0x10000000, 10, "&write_sflash=1"},
  };
  return kinds;
}

// The name must be in the table, since the search result is dereferenced at once.
const BankKind& bankKind(std::string_view name) {
  return *std::ranges::find_if(bankKinds(), [name](const BankKind& kind) { return kind.name == name; });
}

// Equal seeds give equal bytes, and a shorter pattern is the start of a longer one, so tests call
// this again instead of keeping the data.
sim::Bytes pattern(size_t bytes, unsigned seed) {
  sim::Bytes data(bytes);
  std::ranges::generate(data, std::minstd_rand(seed));
  return data;
}

Rig::Rig(sim::Library& library, const BankKind& kind, const std::set<std::string>& lacking)
    : board(sim::makeBoard(kind.board)),
      host(library, *board, "dor4azeFlash_so", lacking),
      programmer(host, sim::chipDirectory()),
      bank(programmer.open(kind.base, kind.option)),
      block(kind.block) {
  for (sim::FlashCells& cells : board->flash()) cells.fillWithOldData();
  if (const uint32_t page_bytes = bank.block(block).page_bytes) {
    // One bit for each page, all clear: 2048 bytes in pages of 4 need 64 bytes.
    bank.blank_maps[block] = sim::Bytes(blockBytes() / page_bytes / 8);
  }
}

// The whole range must lie within one flash area.
sim::Bytes Rig::flash(uint64_t at, size_t bytes) const {
  const sim::FlashCells& cells = *board->flashAt(at, bytes);
  const uint8_t* first = &cells.contents()[at - cells.base()];
  return {first, first + bytes};
}

bool Rig::isErased(uint64_t at) const { return board->flashAt(at)->isErased(at - board->flashAt(at)->base()); }

Rig::Snapshot Rig::allFlash() const {
  Snapshot snapshot;
  for (const sim::FlashCells& cells : board->flash()) snapshot.push_back(cells.contents());
  return snapshot;
}

Rig::Snapshot Rig::flashOutsideBlock() const {
  Snapshot snapshot = allFlash();
  for (size_t i = 0; i < snapshot.size(); ++i) {
    const sim::FlashCells& cells = board->flash()[i];
    // Blanks the block in the copy only, so that two snapshots differ just where something outside
    // it changed.
    if (cells.holds(address(), blockBytes())) std::fill_n(&snapshot[i][address() - cells.base()], blockBytes(), 0);
  }
  return snapshot;
}
