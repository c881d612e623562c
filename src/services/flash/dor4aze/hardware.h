#pragma once

#include <cstdint>

// The addresses, keys, bits and status words of both device variants. Every register is 32 bits wide.

// The system controller of the TCM variant.
namespace sysc {
inline constexpr uint32_t kProtectionKey = 0xB0600000;
inline constexpr uint32_t kUnlock = 0x2ACBEA66;
inline constexpr uint32_t kReadsLocked = 0;
inline constexpr uint32_t kReadsUnlocked = 0xFFFFFFFF;
inline constexpr uint32_t kLock = 0;
inline constexpr uint32_t kSysidr = 0xB0600280;

// The device whose work flash is erased by a mask of blocks, and programmed without the MPU.
inline constexpr uint32_t kFirstSilicon = 0x10000100;
}  // namespace sysc

// The controller of TCM code flash. Registers are offsets from its base.
namespace tcfcfg {
inline constexpr uint32_t kBase = 0xB0411000;
inline constexpr uint32_t kSecondBase = 0xB0411400;

inline constexpr uint32_t kKey = 0x00;
inline constexpr uint32_t kUnlock = 0xBD22C4D0;
inline constexpr uint32_t kControl = 0x08;
inline constexpr uint32_t kWriteEnable = 1 << 4;
inline constexpr uint32_t kStatusA = 0x38;
inline constexpr uint32_t kStatusB = 0x3C;
inline constexpr uint32_t kFmidr = 0x58;
}  // namespace tcfcfg

// The controller of EEPROM flash and TCM work flash. Registers are offsets from its base.
namespace eefcfg {
inline constexpr uint32_t kBase = 0xB0412000;
inline constexpr uint32_t kSecondBase = 0xB0412400;

inline constexpr uint32_t kKey = 0x00;
inline constexpr uint32_t kUnlock = 0xAD2CE2E3;
inline constexpr uint32_t kControl = 0x08;  // EEFCFG_CR
inline constexpr uint32_t kWriteEnable = 1 << 8;
inline constexpr uint32_t kWriteControl = 0x10;  // EEFCFG_WCR
inline constexpr uint32_t kSequencerEnable = 1 << 8;
inline constexpr uint32_t kMode = 0x20;
inline constexpr uint32_t kSharedMode = 0x50;  // takes the place of kMode next to a security engine
inline constexpr uint32_t kModeOffForWriting = 1 << 0;
inline constexpr uint32_t kModeOnForWriting = 1 << 8;
inline constexpr uint32_t kStatus = 0x28;
inline constexpr uint32_t kEraseRequest = 0x54;
inline constexpr uint32_t kEraseOpcode = 2;
inline constexpr uint32_t kEraseBlockShift = 16;  // the upper half selects the block
inline constexpr uint32_t kEraseBlockBits = 16;
}  // namespace eefcfg

// The flash arrays behind both controllers.
namespace tcm {
inline constexpr uint32_t kDone = 1 << 0;  // in every status register

inline constexpr uint32_t kUnlock1 = 0xAA;
inline constexpr uint32_t kUnlock2 = 0x55;
inline constexpr uint32_t kProgram = 0xA0;
inline constexpr uint32_t kEraseSetup = 0x80;
inline constexpr uint32_t kEraseSector = 0x30;

// Where the two unlock words go depends on how wide the flash is at that place.
struct CommandAddresses {
  constexpr CommandAddresses from(uint64_t origin) const { return {origin + first, origin + second}; }

  uint64_t first;
  uint64_t second;
};
inline constexpr CommandAddresses kCommands32 = {0xAA8, 0x554};
inline constexpr CommandAddresses kCommands64 = {0x1550, 0xAA8};
inline constexpr CommandAddresses kCommands128 = {0x2AA0, 0x1550};

inline constexpr uint32_t kWindowMask = 0xFFFFE000;  // commands repeat in every 8 KiB
inline constexpr uint32_t kLargeSectorEraseOffset = 0x2AA0;
inline constexpr uint32_t kUpperWord = 4;  // each half of a 64-bit array is erased apart
inline constexpr uint32_t kArrayB = 8;     // in large sectors the arrays take turns every 8 bytes
inline constexpr uint32_t kProgramBytes = 16;

// The security description record. A word other than all ones can lock the debugger out for good.
inline constexpr uint32_t kSdr = 0x019F0000;
inline constexpr uint32_t kSdrBytes = 80;
inline constexpr uint32_t kSdrStride = 8;
}  // namespace tcm

// The Cortex-R core of the TCM variant.
namespace cortex_r {
inline constexpr uint32_t kMpuAndCachesOn = 0x1005;  // SCTLR

struct MpuRegion {
  uint32_t number;
  uint32_t access;  // DRACR
  uint32_t size;    // DRSR, with the enable bit
  uint32_t base_mask;
};
inline constexpr MpuRegion kAllStronglyOrdered = {0, 0x200, 0x3F, 0};
inline constexpr MpuRegion kAgentRamCached = {1, 0x30B, 0x21, 0xFFFE0000};  // 128 KiB
}  // namespace cortex_r

// The system-ROM variant.
namespace srom {
inline constexpr uint32_t kCodeFlash = 0x10000000;
inline constexpr uint32_t kWorkFlash = 0x14000000;
inline constexpr uint32_t kSflash = 0x17000000;  // and everything above
inline constexpr uint32_t kCodeRowBytes = 512;
inline constexpr uint32_t kWorkRowBytes = 4;
inline constexpr uint32_t kSflashRowBytes = 512;

inline constexpr uint32_t kRomTableIds = 0xE00FFFF0;
inline constexpr uint32_t kRomTablePreamble[] = {0x0D, 0x10, 0x05, 0xB1};

inline constexpr uint32_t kFlashControl = 0x40240000;
inline constexpr uint32_t kDualBankCode = 1 << 12;
inline constexpr uint32_t kDualBankWork = 1 << 13;
inline constexpr uint32_t kWriteEnables[] = {0x4024F400, 0x4024F500};
inline constexpr uint32_t kWriteEnable = 1 << 0;

inline constexpr uint32_t kIpcStruct0 = 0x40220000;
inline constexpr uint32_t kIpcStruct1 = 0x40220020;

// The ROM keeps the start of each 128 MiB region of RAM for itself.
inline constexpr uint32_t kRamRegionMask = 0xF8000000;
inline constexpr uint32_t kReservedRamBytes = 0x800;

// Status words.
inline constexpr uint32_t kOutcomeMask = 0xF0000000;
inline constexpr uint32_t kSuccess = 0xA0000000;
inline constexpr uint32_t kCodeMask = 0xF00000FF;
inline constexpr uint32_t kNotErased = 0xF00000A4;
}  // namespace srom
