/*
 * Simulates the flash side of a Cortex-R5 part by mapping its registers and memories as devices
 * whose handlers share state. Settings take effect once a controller's key is written, and the
 * write-enable bits among them decide whether stores to flash are accepted. Code flash and EEPROM
 * work flash pass each store through a command decoder, while the other work flash takes plain
 * stores and erase requests. Cells change at once, but the array then stays busy until its status
 * has been polled, so a driver must unlock, enable, command and poll in that order.
 */
#include "board/tcm_board.h"

#include <string>
#include <utility>

namespace sim {
namespace {

constexpr uint32_t kRam = 0x02000000;

constexpr uint32_t kSystemController = 0xB0600000;
constexpr uint32_t kSystemKey = 0x2ACBEA66;
constexpr uint32_t kSysidr = 0x280;

constexpr uint32_t kCodeController = 0xB0411000;
constexpr uint32_t kWorkController = 0xB0412000;
constexpr uint32_t kSecondRegisterBank = 0x400;
constexpr uint32_t kRegisterBankBytes = 0x100;
constexpr uint32_t kCodeKey = 0xBD22C4D0;
constexpr uint32_t kWorkKey = 0xAD2CE2E3;

constexpr uint32_t kControl = 0x08;
constexpr uint32_t kWriteControl = 0x10;
constexpr uint32_t kWorkStatus = 0x28;
constexpr uint32_t kStatusA = 0x38;
constexpr uint32_t kStatusB = 0x3C;
constexpr uint32_t kEraseRequest = 0x54;
constexpr uint32_t kFmidr = 0x58;

constexpr uint32_t kCodeWriteEnable = 0x10;
constexpr uint32_t kWorkWriteEnable = 0x100;
constexpr uint32_t kSequencerEnable = 0x100;
constexpr uint32_t kDone = 0x01;
constexpr uint32_t kError = 0x10;
constexpr uint32_t kMacroId = 0x00F1A500;

constexpr uint32_t kSystemModeArmState = 0x1DF;
constexpr uint32_t kThumbState = 0x20;
constexpr uint32_t kMpuEnable = 0x1;
constexpr int kMpuRegions = 12;

// Regions keep their order, because kindAt() walks the same list to find the kind of sector at an
// offset.
std::vector<FlashCells::Sectors> layoutOf(const TcmPart& part) {
  std::vector<FlashCells::Sectors> layout;
  for (const TcmPart::Region& region : part.code) layout.push_back({region.count, region.bytes});
  return layout;
}

bool isWord(uint32_t offset, unsigned bytes) { return bytes == 4 && offset % 4 == 0; }

}  // namespace

// A program takes three cycles and then any word; an erase takes five and then 0x30 in the sector.
// With unlock words at 0xAA8 and 0x554, a program is 0xAA at 0xAA8, 0x55 at 0x554, 0xA0 at 0xAA8,
// then the data at its own offset.
TcmBoard::Command TcmBoard::Array::decode(const CommandPort& port, uint32_t offset, uint32_t value) {
  constexpr int kAwaitsWord = -1;
  constexpr int kAwaitsSector = 5;
  const std::pair<uint32_t, uint32_t> erase_cycles[] = {
      {port.unlock1, 0xAA}, {port.unlock2, 0x55}, {port.unlock1, 0x80}, {port.unlock1, 0xAA}, {port.unlock2, 0x55}};

  if (busy_polls > 0) return Command::kNone;
  // Falls back to the start unless the write matches below. A wrong write is not tried again as a
  // first cycle: 0xAA sent twice to unlock1 leaves the sequence at 0, not at 1.
  const int at = std::exchange(cycle, 0);
  if (at == kAwaitsWord) return Command::kProgram;
  if (at == kAwaitsSector) return value == 0x30 ? Command::kErase : Command::kNone;

  // Address bits outside the mask do not count: with 0x1FFF, offset 0x3550 is taken as 0x1550.
  const std::pair write(offset & port.mask, value);
  if (write == erase_cycles[at]) cycle = at + 1;
  if (at == 2 && write == std::pair(port.unlock1, 0xA0u)) cycle = kAwaitsWord;
  return Command::kNone;
}

// The countdown moves only when the status is read. After start() two polls give 0 and the third
// gives 0x01, or 0x11 after a failed store. With never_done a started array stays busy.
uint32_t TcmBoard::Array::poll(bool never_done) {
  if (busy_polls == 0) return kDone | (error ? kError : 0);
  if (!never_done) --busy_polls;
  return 0;
}

void TcmBoard::Array::start() {
  busy_polls = 2;
  error = false;
}

// A wrong key locks the block again. A setting written while it is locked is dropped without a bus
// error, since the result depends on the offset alone.
bool TcmBoard::Registers::write(uint32_t offset, uint32_t value) {
  if (offset == 0) {
    unlocked = value == key;
  } else if (unlocked) {
    values[offset] = value;
  }
  return offset < kRegisterBankBytes;
}

// part_ is declared before the flash references, so it is filled when they are built from it; the
// parameter has been moved from by then.
TcmBoard::TcmBoard(TcmPart part)
    : FlashBoard(cortexR5(), {"id182d,maj00000018,min0000002d", kRam, 16 * 1024}),
      part_(std::move(part)),
      code_(addFlash(part_.code_base, layoutOf(part_))),
      work_(addFlash(part_.work_base, {{4, 8 * 1024}})) {
  code_registers_.key = kCodeKey;
  code_registers_.values[kFmidr] = kMacroId;
  work_registers_.key = kWorkKey;
  // The sequencer comes out of reset the wrong way round for either kind of EEPROM flash.
  if (part_.work == WorkFlash::kEeprom) work_registers_.values[kWriteControl] = kSequencerEnable;

  // Regions as a boot loader might have left them: the RAM cached, the flash executable.
  system_registers_ = {{"sctlr", 0x00E50878},           {"rgnr", 7},
                       {"region0.drbar", 0x00000000},   {"region0.dracr", 0x0308},
                       {"region0.drsr", 0x0000002F},    {"region1.drbar", kRam},
                       {"region1.dracr", 0x0301},       {"region1.drsr", 0x0000001D},
                       {"invalidate_all_data_cache", 0}};
  for (int region = 2; region < kMpuRegions; ++region) {
    for (const char* name : {".drbar", ".dracr", ".drsr"})
      system_registers_["region" + std::to_string(region) + name] = 0;
  }
  // Bit 0x20 is clear in this value, so run() raises an exception until the Thumb bit is set.
  Board::writeRegister("cpsr", kSystemModeArmState);
  addSystemController();
  addControllers();
  addMemories();
}

// With rgnr at its initial 7, "drbar" becomes "region7.drbar". Names that already carry a region
// pass through unchanged.
std::string TcmBoard::regionRegister(const std::string& name) {
  if (name != "drbar" && name != "dracr" && name != "drsr") return name;
  const uint64_t region = system_registers_["rgnr"];
  if (region >= kMpuRegions) throw TargetFault("No MPU region " + std::to_string(region));
  return "region" + std::to_string(region) + "." + name;
}

uint64_t TcmBoard::readRegister(const std::string& name) { return Board::readRegister(regionRegister(name)); }

void TcmBoard::writeRegister(const std::string& name, uint64_t value) {
  Board::writeRegister(regionRegister(name), value);
  const auto& registers = system_registers_;
  // Worked out anew after every register write, so the three may be set in any order. Only an
  // exact match in region 0 counts.
  flash_strongly_ordered_ = registers.at("region0.drbar") == 0 && registers.at("region0.dracr") == 0x200 &&
                            registers.at("region0.drsr") == 0x3F;
}

void TcmBoard::run(uint64_t start, const std::vector<uint64_t>& breakpoints, uint32_t timeout_ms) {
  if (!(readRegister("cpsr") & kThumbState)) return raiseException();
  Board::run(start, breakpoints, timeout_ms);
}

void TcmBoard::addSystemController() {
  addDevice(
      kSystemController, kSysidr + 4,
      [this](uint32_t offset, unsigned) -> std::optional<uint32_t> {
        if (offset == 0) return system_unlocked_ ? 0xFFFFFFFF : 0;
        return offset == kSysidr ? std::optional(part_.sysidr) : std::nullopt;
      },
      [this](uint32_t offset, unsigned, uint32_t value) {
        if (offset == 0) system_unlocked_ = value == kSystemKey;
        return offset == 0;
      });
}

void TcmBoard::addControllers() {
  const uint32_t bank = part_.second_register_bank ? kSecondRegisterBank : 0;
  addDevice(
      kCodeController, bank + kRegisterBankBytes,
      [this, bank](uint32_t offset, unsigned) -> std::optional<uint32_t> {
        // Offsets below the bank wrap round to large unsigned numbers, so one comparison refuses
        // both ends: with bank 0x400, offset 0x38 becomes 0xFFFFFC38.
        if (offset - bank >= kRegisterBankBytes) return std::nullopt;
        if (offset - bank == kStatusA) return array_a_.poll(defects.never_done);
        if (offset - bank == kStatusB) return array_b_.poll(defects.never_done);
        return code_registers_.values[offset - bank];
      },
      [this, bank](uint32_t offset, unsigned, uint32_t value) { return code_registers_.write(offset - bank, value); });
  addDevice(
      kWorkController, bank + kRegisterBankBytes,
      [this, bank](uint32_t offset, unsigned) -> std::optional<uint32_t> {
        if (offset - bank >= kRegisterBankBytes) return std::nullopt;
        if (offset - bank == kWorkStatus) return work_array_.poll(defects.never_done);
        return work_registers_.values[offset - bank];
      },
      [this, bank](uint32_t offset, unsigned, uint32_t value) {
        // The request is acted on, not stored. It needs no key itself, but it does need the write
        // enable, which can be set only while the block is unlocked.
        if (offset - bank == kEraseRequest) return eraseThroughSequencer(value);
        return work_registers_.write(offset - bank, value);
      });
}

void TcmBoard::addMemories() {
  const auto add_code = [this](uint32_t base, bool writable) {
    addDevice(
        base, code_.size(), [this](uint32_t offset, unsigned bytes) { return code_.read(offset, bytes); },
        [this, writable](uint32_t offset, unsigned bytes, uint32_t value) {
          return isWord(offset, bytes) && writeCode(offset, value, writable);
        });
  };
  add_code(code_.base(), !part_.code_mirror);
  if (part_.code_mirror) add_code(part_.code_mirror, true);
  addDevice(
      work_.base(), work_.size(), [this](uint32_t offset, unsigned bytes) { return work_.read(offset, bytes); },
      [this](uint32_t offset, unsigned bytes, uint32_t value) {
        return isWord(offset, bytes) && writeWork(offset, value);
      });
}

bool TcmBoard::writeCode(uint32_t offset, uint32_t value, bool writable) {
  if (!(code_registers_.values[kControl] & kCodeWriteEnable)) return false;

  // The kind is that of the offset being written, so unlock cycles must go to a sector with the
  // same port and array as the target.
  const CodeSectors kind = kindAt(offset);
  CommandPort port{0x1FFF, 0x1550, 0xAA8};
  uint32_t erase_stride = 8;
  bool in_array_b = kind == CodeSectors::kSmallB;
  if (kind == CodeSectors::kInterleaved) {
    // Bit 3 picks the array and is therefore missing from the mask: 0x2AA0 unlocks array A, and
    // 0x2AA8 unlocks array B.
    port = {0x3FF7, 0x2AA0, 0x1550};
    // An erase reaches one word in every 16 bytes, so a sector takes four, at offsets 0, 4, 8 and
    // 12. Stride 8 takes two.
    erase_stride = 16;
    in_array_b = offset & 8;
  } else if (kind == CodeSectors::kUniform) {
    port = {0x1FFF, 0xAA8, 0x554};
    erase_stride = 4;
  }

  Array& array = in_array_b ? array_b_ : array_a_;
  const Command command = array.decode(port, offset, value);
  if (command == Command::kNone) return true;
  // Refused before start(), so the array does not become busy, but decode() has already ended the
  // sequence.
  if (!writable) return false;
  // Clears the error, so it must come before a failed store sets it.
  array.start();
  if (command == Command::kErase) {
    code_.eraseSector(offset, erase_stride);
  } else if (int& failures = in_array_b ? defects.failed_stores_b : defects.failed_stores; failures > 0) {
    --failures;
    array.error = true;
  } else {
    code_.program(offset, value);
  }
  return true;
}

bool TcmBoard::workIsEnabled() {
  const bool sequencer = work_registers_.values[kWriteControl] & kSequencerEnable;
  if (part_.work == WorkFlash::kEeprom && sequencer) return false;
  if (part_.work == WorkFlash::kSharedEeprom && !sequencer) return false;
  return work_registers_.values[kControl] & kWorkWriteEnable;
}

bool TcmBoard::writeWork(uint32_t offset, uint32_t value) {
  if (!workIsEnabled()) return false;
  if (part_.work != WorkFlash::kEeprom) {
    storeThroughSequencer(offset, value);
    return true;
  }

  const Command command = work_array_.decode({0x1FFF, 0xAA8, 0x554}, offset, value);
  if (command == Command::kNone) return true;
  work_array_.start();
  // The whole command must come twice with the same offset and word: the first latches the pair,
  // the second programs it. A different pair replaces the latch and needs its own repeat. Each one
  // leaves the array busy, so it must be polled in between.
  const std::pair store(offset, value);
  if (command == Command::kErase) {
    work_.eraseSector(offset);
  } else if (std::exchange(latched_, store) == store) {
    work_.program(offset, value);
    latched_.reset();
  }
  return true;
}

void TcmBoard::storeThroughSequencer(uint32_t offset, uint32_t value) {
  if (work_array_.busy_polls > 0) return;
  const bool ordered = flash_strongly_ordered_ && (system_registers_["sctlr"] & kMpuEnable);
  // The lost store does not start the array either, so the status goes on reading done.
  if (part_.work == WorkFlash::kNarrowBehindMpu && !ordered) return;

  if (part_.work == WorkFlash::kWide) {
    // The emulator hands a 64-bit store over as two words.
    const auto first = std::exchange(latched_, std::pair(offset, value));
    // At 0x100 the word is only latched; 0x104 then programs both. The lower half must not start
    // the array, or the upper half would be dropped as busy.
    if (offset % 8 == 0 || !first || first->first != offset - 4) return;
    work_.program(first->first, first->second);
  }
  work_.program(offset, value);
  work_array_.start();
}

bool TcmBoard::eraseThroughSequencer(uint32_t request) {
  constexpr uint32_t kEraseOpcode = 2;
  if (part_.work == WorkFlash::kEeprom || !workIsEnabled()) return false;
  // Another opcode, or a request to a busy array, is ignored without a bus error.
  if ((request & 0xFFFF) != kEraseOpcode || work_array_.busy_polls > 0) return true;

  const uint32_t selector = request >> 16;
  for (uint32_t block = 0; block < work_.sectors().size(); ++block) {
    // Request 0x00030002 erases blocks 0 and 1 on the one-hot part, and block 3 on the others.
    const bool selected = part_.sysidr == kOneHotSysidr ? (selector >> block & 1) : selector == block;
    if (selected) work_.eraseSector(work_.sectors()[block].offset);
  }
  work_array_.start();
  return true;
}

CodeSectors TcmBoard::kindAt(uint32_t offset) const {
  for (const TcmPart::Region& region : part_.code) {
    if (offset < region.count * region.bytes) return region.kind;
    // Makes the offset relative to the next region: behind two sectors of 0x4000 bytes, 0x9000
    // becomes 0x1000.
    offset -= region.count * region.bytes;
  }
  throw std::out_of_range("beyond the code flash");
}

}  // namespace sim
