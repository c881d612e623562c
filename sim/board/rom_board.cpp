/*
 * Simulates a part whose flash is changed by calls to its system ROM. A client acquires the
 * channel, writes the address of a request in memory, notifies, and polls the lock status until it
 * is released; the ROM then has put its status over the request's first word. The flash itself is
 * mapped as a device that refuses writes, so these calls are the way in which running code changes
 * it. Before each request is served, the RAM that the ROM claims is overwritten.
 */
#include "board/rom_board.h"

#include <bit>
#include <utility>

namespace sim {
namespace {

constexpr uint32_t kRamRegion = 0x08000000;
constexpr uint32_t kRam = 0x08000800;  // the system ROM keeps the first 2 KiB for itself
constexpr uint16_t kFamilyId = 0x0777;
// The Thumb bit of "epsr", without which run executes nothing.
constexpr uint32_t kThumbState = 0x01000000;

constexpr uint32_t kRomTable = 0xE00FF000;
constexpr uint32_t kComponentIds = 0xFF0;
constexpr uint32_t kFlashControl = 0x40240000;
constexpr uint32_t kDualBankCode = 1 << 12;
constexpr uint32_t kWriteEnables = 0x4024F000;
constexpr uint32_t kWorkWriteEnable = 0x400;
constexpr uint32_t kCodeWriteEnable = 0x500;

constexpr uint32_t kIpc = 0x40220000;
constexpr uint32_t kAcquire = 0x00;
constexpr uint32_t kNotify = 0x08;
constexpr uint32_t kData = 0x0C;
constexpr uint32_t kLockStatus = 0x1C;
constexpr uint32_t kLocked = 0x80000000;

constexpr uint32_t kSuccess = 0xA0000000;
constexpr uint32_t kProtectionState = 0xF0000001;
constexpr uint32_t kUnmapped = 0xF0000004;
constexpr uint32_t kBadParameter = 0xF000000F;
constexpr uint32_t kNoSuchCall = 0xF0000094;
constexpr uint32_t kNotErased = 0xF00000A4;

constexpr uint32_t kCodeRowBytes = 512;
constexpr uint32_t kWorkRowBytes = 4;

Target::Facts factsOf(const RomPart& part) {
  return {part.cortex_m0 ? "id1836,maj00000018,min00000036" : "id1831,maj00000018,min00000031", kRamRegion, 34 * 1024};
}

// Answers each write with false, which is a bus error.
bool readOnly(uint32_t, unsigned, uint32_t) { return false; }

}  // namespace

// Both kinds of part run on the emulator's Cortex-M0, which refuses most of what ARMv6-M lacks. The odd sectors of the
// work flash have more pages than one blank map in RAM can describe, and a number of pages that 8 does not divide.
RomBoard::RomBoard(RomPart part)
    : FlashBoard(cortexM0(), factsOf(part)),
      part_(part),
      code_(addFlash(0x10000000, {{3, 32 * 1024}, {4, 8 * 1024}})),
      work_(addFlash(0x14000000, {{3, 2048}, {1, 16 * 1024}, {2, 128}, {2, 80}})),
      sflash_(addFlash(0x17000000, {{8, kCodeRowBytes}})) {
  // The size must be reduced first, as this line needs the old start: 34 KiB less 2 KiB leaves 32
  // KiB. Only the facts shown to the debugger shrink; the base class has already mapped the full
  // 34 KiB.
  facts().ram_bytes -= kRam - facts().ram_start;
  facts().ram_start = kRam;
  // A Cortex-M0 part starts without the Thumb bit, so the debugger must set it before its first
  // run. The other kind starts with it.
  system_registers_ = {{"epsr", part_.cortex_m0 ? 0 : kThumbState}};
  addIdentification();
  addMemories();
  addChannel();
}

// A start without the Thumb bit ends in the exception handler before any instruction. The check is
// needed here because Board::run itself always starts this core in Thumb state.
void RomBoard::run(uint64_t start, const std::vector<uint64_t>& breakpoints, uint32_t timeout_ms) {
  if (!(readRegister("epsr") & kThumbState)) return raiseException();
  Board::run(start, breakpoints, timeout_ms);
}

void RomBoard::addIdentification() {
  addDevice(
      kRomTable, kComponentIds + 16,
      [](uint32_t offset, unsigned) -> std::optional<uint32_t> {
        constexpr uint32_t kPreamble[] = {0x0D, 0x10, 0x05, 0xB1};
        // The four identification words end exactly at the page's end, so the index stays within 0
        // to 3: offset 0xFF4 gives word 1, which is 0x10. Lower offsets read as 0.
        return offset >= kComponentIds ? kPreamble[(offset - kComponentIds) / 4] : 0;
      },
      readOnly);
  addDevice(
      kFlashControl, 4, [this](uint32_t, unsigned) { return part_.dual_bank_code ? kDualBankCode : 0; }, readOnly);
}

void RomBoard::addMemories() {
  // The registers just store what is written; objection looks at bit 0 of two of them.
  addDevice(
      kWriteEnables, kCodeWriteEnable + 4, [this](uint32_t offset, unsigned) { return write_enables_[offset]; },
      [this](uint32_t offset, unsigned, uint32_t value) {
        write_enables_[offset] = value;
        return true;
      });
  for (FlashCells& cells : flash()) {
    addDevice(
        cells.base(), cells.size(),
        [this, &cells](uint32_t offset, unsigned bytes) {
          const std::optional<uint32_t> value = cells.read(offset, bytes);
          // An erased word of the work flash gives a bus error and not 0xFF, so blankness there
          // can be learned only from the ROM's blank check. Code flash and SFLASH read as 0xFF
          // when erased.
          return value && &cells == &work_ && cells.isErased(offset) ? std::nullopt : value;
        },
        readOnly);
  }
}

void RomBoard::addChannel() {
  // The kind of part decides which channel answers; the registers of others give a bus error.
  const uint32_t channel = part_.cortex_m0 ? 0x20 : 0;
  addDevice(
      kIpc, 0x40,
      [this, channel](uint32_t offset, unsigned) -> std::optional<uint32_t> {
        if (offset == channel + kAcquire) return acquireChannel();
        if (offset == channel + kLockStatus) return pollChannel();
        return std::nullopt;
      },
      [this, channel](uint32_t offset, unsigned, uint32_t value) {
        // Whoever has not acquired the channel gets a bus error for any write. A notify value
        // other than 1 is accepted but starts nothing.
        if (!locked_) return false;
        if (offset == channel + kData) request_ = value;
        if (offset == channel + kNotify && value == 1) busy_polls_ = 2;
        return offset == channel + kData || offset == channel + kNotify;
      });
}

uint32_t RomBoard::acquireChannel() {
  // If contended_ is set, one attempt fails and clears it, so a client has to try again. An
  // attempt while the channel is held also gets 0.
  if (std::exchange(contended_, false) || locked_) return 0;
  locked_ = true;
  return kLocked;
}

// The request is served during the second poll after a notification: the first takes busy_polls_
// from 2 to 1 and still reports the lock, the second reaches 0, serves and releases. With
// never_done the counter stands still and the lock remains, as it does if nobody has notified.
uint32_t RomBoard::pollChannel() {
  if (busy_polls_ > 0 && !defects.never_done && --busy_polls_ == 0) {
    // A request outside memory gets no answer; the fault must not unwind through the emulator.
    try {
      // This comes before the request is read, so a request or data placed in the ROM's own RAM is
      // already destroyed.
      useReservedRam();
      write(request_, 4, serve(request_));
    } catch (const TargetFault&) {
    }
    // Reached after a fault as well: the channel is then free, but no status has been written.
    locked_ = false;
  }
  return locked_ ? kLocked : 0;
}

void RomBoard::useReservedRam() {
  for (uint32_t address = kRamRegion; address < kRam; address += 4) write(address, 4, 0xDEADBEEF);
}

// The first word selects the call and the following ones are its arguments. On m100, for instance,
// the silicon id call returns 0xA0015101.
uint32_t RomBoard::serve(uint32_t request) {
  const auto word = [&](uint32_t index) { return static_cast<uint32_t>(read(request + 4 * index, 4)); };
  switch (word(0)) {
    case 0x00000000: return kSuccess | 0x110000 | kFamilyId;  // with a revision above the id
    case 0x00000100: return kSuccess | 0x010000 | part_.silicon_id;
    case 0x05000100: return word(1) == 0 ? writeSflashRow(word(2), word(3)) : kBadParameter;
    case 0x06000100: return programRow(word(1), word(2), word(3));
    case 0x14000100: return eraseSector(word(1));
    // The request names the number of words less one. The addition is done in 64 bits, so that
    // 0xFFFFFFFF does not wrap to 0 words.
    case 0x2A000000: return blankCheck(word(1), word(2) + uint64_t{1});
    default: return kNoSuchCall;
  }
}

// Returns the status that forbids the operation, or nothing if it may go on. The callers rely on
// it for the range check and use flashAt's pointer without testing it for null afterwards.
std::optional<uint32_t> RomBoard::objection(uint32_t address, uint64_t bytes, bool changes_flash) {
  const FlashCells* cells = flashAt(address, bytes);
  if (!cells) return kUnmapped;
  // SFLASH shares the write enable of the code flash.
  const bool enabled = write_enables_[cells == &work_ ? kWorkWriteEnable : kCodeWriteEnable] & 1;
  if (changes_flash && !enabled) return kProtectionState;
  // The unsigned difference covers both ends: a refused address of 0x10000104 is 0x104 into the
  // row at 0x10000000, which is less than 512, so that row is refused.
  if (defects.refused_at && *defects.refused_at - address < bytes) return defects.refusal;
  return std::nullopt;
}

uint32_t RomBoard::eraseSector(uint32_t address) {
  if (const auto status = objection(address, 4, true)) return *status;
  FlashCells& cells = *flashAt(address);
  if (&cells == &sflash_) return kUnmapped;
  // Any address within the sector will do, as the cells look up the sector themselves.
  cells.eraseSector(address - cells.base());
  return kSuccess;
}

// As careless as silicon may be: it takes a row of SFLASH too, so that only the driver's guard protects it.
uint32_t RomBoard::programRow(uint32_t size_word, uint32_t address, uint32_t data) {
  const bool in_work = work_.holds(address, 1);
  const uint32_t bytes = in_work ? kWorkRowBytes : kCodeRowBytes;
  if (const auto status = objection(address, bytes, true)) return *status;
  // The low part of the size word is the power of two: 0x109 for a row of 512 bytes and 0x102 for
  // one of 4.
  if (size_word != (0x100u | std::countr_zero(bytes)) || address % bytes != 0) return kBadParameter;
  // Only the work flash insists on erased words. Programming a code row twice succeeds and leaves
  // the bits that both have set.
  if (in_work && !work_.isErased(address - work_.base())) return kNotErased;
  copyToFlash(*flashAt(address), address, data, bytes);
  return kSuccess;
}

uint32_t RomBoard::writeSflashRow(uint32_t address, uint32_t data) {
  if (const auto status = objection(address, kCodeRowBytes, true)) return *status;
  if (flashAt(address) != &sflash_ || address % kCodeRowBytes != 0) return kBadParameter;
  // The call erases by itself, since each sector of SFLASH is one row.
  sflash_.eraseSector(address - sflash_.base());
  copyToFlash(sflash_, address, data, kCodeRowBytes);
  return kSuccess;
}

uint32_t RomBoard::blankCheck(uint32_t address, uint64_t words) {
  if (const auto status = objection(address, 4 * words, false)) return *status;
  if (flashAt(address) != &work_) return kUnmapped;
  for (uint32_t i = 0; i < words; ++i) {
    // The status carries the index of the first word that is not blank in bits 8 to 23: word 3
    // gives 0xF00003A4.
    if (!work_.isErased(address - work_.base() + 4 * i)) return kNotErased | (i & 0xFFFF) << 8;
  }
  return kSuccess;
}

void RomBoard::copyToFlash(FlashCells& cells, uint32_t address, uint32_t data, uint32_t bytes) {
  // The data is read as the debugger would read it, so an unreadable address throws TargetFault,
  // which pollChannel catches. Words copied before that stay programmed.
  for (uint32_t i = 0; i < bytes; i += 4) cells.program(address - cells.base() + i, read(data + i, 4));
}

}  // namespace sim
