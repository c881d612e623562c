// What must not reach the flash, and what the user is told when the chip misbehaves.

#include <gmock/gmock.h>

#include <sstream>

#include "rig.h"

namespace {

using sim::Bytes;
using sim::Error;
using testing::StartsWith;

// Lies 0x8000 above the base in kSdrBlock and belongs to block 4, the block named there.
constexpr uint64_t kSdr = 0x019F0000;
constexpr BankKind kSdrBlock = {"sdr", "r300", 0x019E8000, 4};

// Against erased flash only the four zero bytes ask for a change, so a refusal must name their
// address and not the start of the copy. The word must fit: offset + 4 may not exceed bytes.
Bytes onesWithZeroWordAt(size_t offset, size_t bytes) {
  Bytes data(bytes, 0xFF);
  std::fill_n(&data[offset], 4, 0);
  return data;
}

// Each test gets a newly loaded driver in library_, and the rigs of that test all run on it.
class Guards : public testing::Test {
 protected:
  // The copy is refused with this text and changes nothing, also when the host asks for no error record.
  static void expectRefused(Rig& rig, uint64_t to, const Bytes& data, const std::string& text) {
    const Rig::Snapshot before = rig.allFlash();
    rig.host.einfo_set = true;
    EXPECT_EQ(rig.copy(to, data), (Error{4, text}));
    // Without an error record the refused copy returns kNoError, so the comparison of the flash is
    // the only sign that nothing was written. The flag stays false afterwards, and a caller that
    // expects an error text later must set it again.
    rig.host.einfo_set = false;
    EXPECT_EQ(rig.copy(to, data), kNoError);
    EXPECT_TRUE(rig.allFlash() == before);
  }

  static std::string sdrText(const std::string& address) {
    return "SDR overwrite at address " + address +
           " disabled. Enabling the security\nmodule can lock out debug and programming access. To enable SDR\n"
           "programming, append \"&write_sdr=1\" to the flash base address.";
  }

  static std::string sflashText(const std::string& address) {
    return "SFLASH overwrite at address " + address +
           " disabled. To enable SFLASH\nprogramming, append \"&write_sflash=1\" to the flash base address.";
  }

  const std::unique_ptr<sim::Library> library_ = loadDriver();
};

TEST_F(Guards, SdrIsRefusedWhicheverBlockIsNamed) {
  Rig rig(*library_, kSdrBlock);
  expectRefused(rig, kSdr, onesWithZeroWordAt(8, 96), sdrText("0x19f0008"));
  // The zero word is at offset 64 + 8 = 72 of the SDR, hence 0x19f0048.
  expectRefused(rig, kSdr + 64, onesWithZeroWordAt(8, 16), sdrText("0x19f0048"));
  // Block 3 is named although the zero word lands in block 4: the copy starts 32 bytes below the
  // SDR, and its offset 32 is 0x019F0000. The guard has to go by address, not by block.
  rig.block = 3;
  expectRefused(rig, kSdr - 32, onesWithZeroWordAt(32, 48), sdrText("0x19f0000"));
  // Adding 2^32 leaves the low 32 bits alone, so the copy still aims at the SDR and the text gives
  // the 32-bit address.
  expectRefused(rig, kSdr + (uint64_t{1} << 32), onesWithZeroWordAt(0, 16), sdrText("0x19f0000"));
}

TEST_F(Guards, AnSdrWordThatCannotBeReadStopsTheCopy) {
  Rig rig(*library_, kSdrBlock);
  // The erase has to come before the callback that makes each target_read fail, and it gives the
  // last check a known state.
  ASSERT_EQ(rig.erase(), kNoError);
  rig.host.einfo_set = false;
  rig.host.on_call = [](sim::HostCall& call) {
    if (call.name == "target_read") call.failure = "no";
  };
  // With no error record the failed read shows up as kNoError, so only flash that is still erased
  // proves that the copy stopped.
  EXPECT_EQ(rig.copy(kSdr, Bytes(16, 0)), kNoError);
  EXPECT_TRUE(rig.isErased(kSdr));
}

TEST_F(Guards, WhatLeavesTheSdrAloneOrIsAllowedIsProgrammed) {
  Rig rig(*library_, kSdrBlock);
  Bytes between(96, 0xFF);
  // The refusals above show that the words at 0, 8 and 72 are guarded. Offset 4 lies between two
  // of them and 76 directly behind the last, so a guard that covered the whole range would fail
  // here.
  for (const size_t offset : {4, 76, 80}) between[offset] = 0;
  ASSERT_EQ(rig.erase(), kNoError);
  EXPECT_EQ(rig.copy(kSdr, between), kNoError);
  EXPECT_EQ(rig.flash(kSdr, 96), between);

  // The value "yes" lifts the guard just as the "1" in the refusal text does. No erase comes
  // first, and the zeros must arrive all the same.
  Rig allowed(*library_, {"sdr", "r300", 0x019E8000, 4, "0x19e8000&write_sdr=yes"});
  EXPECT_EQ(allowed.copy(kSdr, Bytes(16, 0)), kNoError);
  EXPECT_EQ(allowed.flash(kSdr, 16), Bytes(16, 0));
}

TEST_F(Guards, SflashIsRefusedWhicheverBlockIsNamed) {
  // The option is in upper case and must not lift the guard, so the erase and the copies below are
  // refused.
  Rig rig(*library_, {"sflash", "m100", 0x10000000, 8, "&WRITE_SFLASH=1"});
  EXPECT_EQ(rig.erase(), (Error{4, sflashText("0x17000000")}));
  expectRefused(rig, 0x17000000, Bytes(512), sflashText("0x17000000"));
  rig.block = 0;
  expectRefused(rig, 0x17000200, Bytes(512), sflashText("0x17000200"));
  // Starts 512 bytes below the SFLASH and reaches 4 bytes into it. The text names the start of the
  // copy here, not the first guarded address.
  expectRefused(rig, 0x16FFFE00, Bytes(516), sflashText("0x16fffe00"));
}

// A target with 2 KiB of RAM: the agent's area and one row behind it. Nothing lies between its end and the code flash,
// and the memory that the emulator has there must keep what it held.
TEST_F(Guards, AnSflashRowIsProgrammedWithinTheRamThatTheHostGives) {
  Rig rig(*library_, bankKind("sflash"));
  rig.board->facts().ram_bytes = 2048;
  const uint64_t end = rig.board->facts().ram_start + 2048;
  // Any call with an address from the end of RAM up to the code flash fails, so that the driver's
  // use of memory the chip lacks becomes an error at once. Calls without an address pass.
  rig.host.on_call = [end](sim::HostCall& call) {
    if (!call.fields.has("address")) return;
    const uint64_t address = call.fields.address("address");
    if (address >= end && address < 0x10000000) {
      std::ostringstream text;
      text << "No RAM at 0x" << std::hex << address;
      call.failure = text.str();
    }
  };
  const Bytes beyond = pattern(1024, 3);
  rig.host.debugger().download(end, beyond);

  const Bytes row = pattern(512);
  EXPECT_EQ(rig.copy(rig.address(), row), kNoError);
  EXPECT_EQ(rig.flash(rig.address(), row.size()), row);
  EXPECT_EQ(rig.host.debugger().upload(end, beyond.size()), beyond);
}

// The erase register of work flash selects a block in its upper half: first silicon by one bit of it, other parts
// by number. A block that it cannot hold would select another.
TEST_F(Guards, AWorkFlashBlockThatTheEraseRegisterCannotSelectIsRefused) {
  // One-hot selection has 16 bits, for blocks 0 to 15, and selection by number goes up to 0xFFFF;
  // the first block past each limit must fail. Block 32 catches a shift count that wraps round to
  // bit 0, and -1 a number below the range.
  for (const auto& [kind, block] : {std::pair("work_one_hot", 16),
                                    {"work_one_hot", 32},
                                    {"work_one_hot", -1},
                                    {"work_64", 0x10000},
                                    {"work_64", -1}}) {
    Rig rig(*library_, bankKind(kind));
    const Rig::Snapshot before = rig.allFlash();
    // Set only after the rig is built, because the constructor looks up the kind's own block to
    // size its blank map.
    rig.block = block;
    EXPECT_EQ(rig.erase(), (Error{4, "Block " + std::to_string(block) +
                                         " lies beyond the blocks that the erase register can select"}))
        << kind;
    EXPECT_TRUE(rig.allFlash() == before) << kind << ' ' << block;
  }
  // The last block within each range must still work, which keeps the guard from being one too
  // strict.
  for (const auto& [kind, block] : {std::pair("work_one_hot", 15), {"work_64", 0xFFFF}}) {
    Rig rig(*library_, bankKind(kind));
    rig.block = block;
    EXPECT_EQ(rig.erase(), kNoError) << kind << ' ' << block;
  }
}

TEST_F(Guards, MisshapenCopiesAreRefused) {
  Rig tcm(*library_, bankKind("uniform"));
  // 24 bytes are one and a half units of 16, at an aligned address, so the size alone is at fault.
  expectRefused(tcm, tcm.address(), Bytes(24), "The flash program buffer is not a multiple of 128 bits");
  // Here the size is right, two units of 16 bytes, and only the address is off by 8.
  expectRefused(tcm, tcm.address() + 8, Bytes(32), "The programming address is not aligned to 128 bits");

  Rig sflash(*library_, bankKind("sflash"));
  // 1024 bytes are two whole rows of 512, and are refused all the same: a copy to SFLASH is
  // exactly one row.
  expectRefused(sflash, 0x17000800, Bytes(1024), "SFLASH can only be programmed a row at a time");
  expectRefused(sflash, 0x17000804, Bytes(512), "The programming address is not aligned to the start of a row");

  Rig rowless(*library_, bankKind("rom_code_m0"));
  rowless.bank.arch_info[12] = 0;
  expectRefused(rowless, rowless.address(), Bytes(512), "The row size of the flash bank is not set");
  // The next test has 100 bytes accepted with rows of 512, so it is the longer row that makes this
  // short end an error.
  rowless.bank.arch_info[12] = 1024;
  expectRefused(rowless, rowless.address(), Bytes(100),
                "The flash program buffer ends within a row of 1024 bytes, which the agent's RAM cannot hold");
}

TEST_F(Guards, WhatLiesInRamBehindTheBufferIsNotProgrammed) {
  struct Case {
    const char* kind;
    size_t bytes;
    size_t row_bytes;
  };
  for (const auto& [kind, bytes, row_bytes] : {Case{"rom_code_m0", 100, 512}, Case{"rom_code_m4", 612, 512},
                                               Case{"rom_work", 6, 4}, Case{"rom_work_unmapped", 1027, 4}}) {
    Rig rig(*library_, bankKind(kind));
    ASSERT_EQ(rig.erase(), kNoError);
    const uint64_t buffer = rig.board->facts().ram_start + 768;
    // Zeros behind the data show where the end of the last row comes from: if the driver took it
    // straight from RAM, the flash would hold zeros there instead of 0xFF.
    rig.host.debugger().download(buffer, Bytes(2048, 0));
    EXPECT_EQ(rig.copy(rig.address(), pattern(bytes)), kNoError) << kind;

    // Rounds up to whole rows: 612 bytes in rows of 512 give (612 + 511) / 512 = 2 rows, or 1024
    // bytes, and 6 bytes in rows of 4 give 8.
    const size_t rows = (bytes + row_bytes - 1) / row_bytes * row_bytes;
    Bytes expected = pattern(bytes);
    // One row more than was copied is compared, to catch programming that runs on too far.
    expected.resize(rows + row_bytes, 0xFF);
    EXPECT_EQ(rig.flash(rig.address(), expected.size()), expected) << kind;
    EXPECT_TRUE(rig.isErased(rig.address() + rows)) << kind;
    // The host's RAM must also end up as it was, the data followed by zeros, so any filling of the
    // last row may not remain there.
    Bytes ram(2048, 0);
    std::ranges::copy(pattern(bytes), ram.begin());
    EXPECT_EQ(rig.host.debugger().upload(buffer, ram.size()), ram) << kind;
  }

  // Where the host wants the last row left erased, it is.
  Rig rig(*library_, bankKind("rom_work"));
  ASSERT_EQ(rig.erase(), kNoError);
  // The map has one bit for each page, and bit 1 marks the second. The 6 bytes make a full row of
  // 4 and a short one of 2, so only the first is programmed.
  rig.bank.blank_maps[rig.block][0] = 0x02;
  EXPECT_EQ(rig.copy(rig.address(), pattern(6)), kNoError);
  EXPECT_EQ(rig.flash(rig.address(), 4), pattern(4));
  EXPECT_TRUE(rig.isErased(rig.address() + 4));
}

TEST_F(Guards, NoAgentLiesInTheRamThatTheSystemRomWorksIn) {
  for (const char* kind : {"rom_code_m0", "rom_work"}) {
    Rig rig(*library_, bankKind(kind));
    // The debugger takes the ROM's RAM for its own, and puts the agents there.
    rig.board->facts().ram_start = 0x08000000;
    rig.board->facts().ram_bytes += 0x800;
    EXPECT_EQ(rig.erase(), kNoError) << kind;

    const Bytes data = pattern(512);
    // 0x08000B00 is 768 bytes above 0x08000800, where the error text below places the agent, so
    // this buffer starts right behind the agent's area.
    rig.host.debugger().download(0x08000B00, data);
    EXPECT_EQ(rig.host.copyToFlash(rig.bank, rig.block, 0x08000B00, 0x08000D00, rig.address()), kNoError) << kind;
    EXPECT_EQ(rig.flash(rig.address(), 512), data) << kind;
    const Rig::Snapshot before = rig.allFlash();
    // This copy takes its buffer from the debugger's start of RAM, 0x08000000 + 768 = 0x08000300.
    // It ends at 0x08000500, below the agent but in the ROM's own RAM, so it must be refused
    // before any flash changes.
    EXPECT_EQ(rig.copy(rig.address() + 512, data),
              (Error{4,
                     "The flash program buffer at 0x8000300 overlaps system reserved RAM area or the agent at "
                     "0x8000800"}));
    EXPECT_TRUE(rig.allFlash() == before) << kind;
  }
  Rig work(*library_, bankKind("rom_work"));
  // A start in the middle of the reserved RAM is still below 0x08000800, and the blank queries
  // must give right answers from there too.
  work.board->facts().ram_start = 0x08000400;
  ASSERT_EQ(work.erase(), kNoError);
  EXPECT_EQ(work.host.blockErased(work.bank, work.block).value, true);
  // 64 bytes of map hold 512 bits, one for each page of 4 bytes, and an erased page is a 1.
  EXPECT_EQ(work.host.blankMap(work.bank, work.block, 4, 64).value, Bytes(64, 0xFF));
}

TEST_F(Guards, AnEmptyCopySucceedsAndABackwardOneIsRefused) {
  for (const char* kind : {"uniform", "rom_work"}) {
    Rig rig(*library_, bankKind(kind));
    const Rig::Snapshot before = rig.allFlash();
    const uint64_t ram = rig.board->facts().ram_start + 768;
    EXPECT_EQ(rig.copy(rig.address(), {}), kNoError);
    EXPECT_EQ(rig.host.copyToFlash(rig.bank, rig.block, ram + 16, ram, rig.address()).id, 4);
    // The length is 2^32, whose low 32 bits are 0: cut to 32 bits, this copy would pass for an
    // empty one and succeed.
    EXPECT_EQ(rig.host.copyToFlash(rig.bank, rig.block, ram, ram + (uint64_t{1} << 32), rig.address()).id, 4);
    EXPECT_TRUE(rig.allFlash() == before);
  }
}

using Defects = Guards;

TEST_F(Defects, AStalledAgentIsReportedWithItsFlashAddress) {
  for (const auto& [kind, text] : {std::pair("uniform", "0x019ea000"), {"rom_code_m0", "0x1001a000"}}) {
    Rig rig(*library_, bankKind(kind));
    rig.board->defects.never_done = true;
    EXPECT_EQ(rig.copy(rig.address(), pattern(512)),
              (Error{-1, std::string("The target agent stalled at flash address ") + text}));
    // The run was given up midway, yet no breakpoint may stay behind in the debugger.
    EXPECT_TRUE(rig.host.debugger().breakpoints.empty());
  }
}

TEST_F(Defects, AWriteToLockedFlashIsAHardwareException) {
  Rig rig(*library_, bankKind("work_mpu"));
  rig.bank.set_up = true;  // the host remembers a set-up that a reset has undone
  const uint64_t sctlr = rig.board->readRegister("sctlr");
  EXPECT_EQ(rig.copy(rig.address(), pattern(16)), (Error{-1, "The target agent encountered a hardware exception"}));
  // The exception ends the run early, and the control register must hold its old value even so.
  EXPECT_EQ(rig.board->readRegister("sctlr"), sctlr);
}

TEST_F(Defects, TheMpuIsGivenBackAsItWasWhetherTheRunWentWellOrNot) {
  // The region number register is included because it selects the region that later accesses
  // reach, so leaving it changed would misdirect them even with both regions restored.
  constexpr const char* kRegisters[] = {"sctlr",        "rgnr",          "region0.drbar", "region0.dracr",
                                        "region0.drsr", "region1.drbar", "region1.dracr", "region1.drsr"};
  for (const bool set_up : {true, false}) {
    Rig rig(*library_, bankKind("work_mpu"));
    ASSERT_EQ(rig.erase(), kNoError);
    // True in both rounds, so the driver relies on the earlier set-up, and only the register write
    // below makes the second round fail.
    rig.bank.set_up = true;
    if (!set_up) rig.board->write(0xB0412008, 4, 0);  // a reset has undone the set-up that the host remembers
    std::map<std::string, uint64_t> before;
    // Read after the erase and the undone set-up, so that the comparison covers the copy alone.
    for (const char* name : kRegisters) before[name] = rig.board->readRegister(name);

    EXPECT_EQ(rig.copy(rig.address(), pattern(16)).id, set_up ? 0 : -1);
    EXPECT_EQ(rig.flash(rig.address(), 16), set_up ? pattern(16) : Bytes(16, 0xFF));
    for (const char* name : kRegisters) EXPECT_EQ(rig.board->readRegister(name), before[name]) << name;
  }
}

TEST_F(Defects, WordsThatFailAreProgrammedAgain) {
  struct Case {
    const char* kind;
    int failures_in_a;
    int failures_in_b;
  };
  // Interleaved flash is tried with failures in A, in B and in both, since a retry must repair
  // either part without spoiling the other.
  for (const auto& [kind, in_a, in_b] :
       {Case{"interleaved", 3, 0}, Case{"interleaved", 0, 3}, Case{"interleaved", 2, 2}, Case{"small_a", 3, 0},
        Case{"small_b", 0, 3}, Case{"mirrored_large", 3, 0}, Case{"uniform", 3, 0}}) {
    Rig rig(*library_, bankKind(kind));
    ASSERT_EQ(rig.erase(), kNoError);
    rig.board->defects.failed_stores = in_a;
    rig.board->defects.failed_stores_b = in_b;
    EXPECT_EQ(rig.copy(rig.address(), pattern(64)), kNoError);
    EXPECT_EQ(rig.flash(rig.address(), 64), pattern(64)) << kind << ' ' << in_a << ' ' << in_b;
    // Nothing left to fail means that the failures did happen; otherwise a kind could pass without
    // a single retry.
    EXPECT_EQ(rig.board->defects.failed_stores + rig.board->defects.failed_stores_b, 0) << kind;
  }
}

TEST_F(Defects, ProgrammingStopsAtTheFirstRowThatTheRomRefuses) {
  for (const char* kind : {"rom_code_m0", "rom_work"}) {
    Rig rig(*library_, bankKind(kind));
    ASSERT_EQ(rig.erase(), kNoError);
    // This status must give the same text as 0xF0000005 in the next test, so the digits in which
    // the two differ may not matter.
    rig.board->defects = {.refused_at = rig.address() + 512, .refusal = 0xF1234505};
    EXPECT_EQ(rig.copy(rig.address(), pattern(1536)), (Error{2, "Row is write protected"}));
    // What came before the refusal stays programmed: one row of 512 bytes for rom_code_m0, 128
    // rows of 4 for rom_work. The 1024 bytes from the refused row on must still be erased.
    EXPECT_EQ(rig.flash(rig.address(), 512), pattern(512));
    EXPECT_EQ(rig.flash(rig.address() + 512, 1024), Bytes(1024, 0xFF));
  }
}

TEST_F(Defects, RomFailuresBecomeTheirTexts) {
  Rig rig(*library_, bankKind("rom_work"));
  for (const auto& [status, error] : {std::pair(0xF0000005, Error{2, "Row is write protected"}),
                                      {0xF000000B, {-1, "IPC error"}},
                                      {0xF0000091, {-1, "Suspend state error"}},
                                      {0xF0000008, {-1, "Unknown error"}}}) {
    rig.board->defects = {.refused_at = rig.address(), .refusal = status};
    // Erase, blank check and blank map each have to pass the ROM's status on; a query that dropped
    // it could report a state it never read.
    EXPECT_EQ(rig.erase(), error);
    EXPECT_EQ(rig.host.blockErased(rig.bank, rig.block).error, error);
    EXPECT_EQ(rig.host.blankMap(rig.bank, rig.block, 4, 64).error, error);
  }

  // A status of 0, which no ROM writes, as a host gives it that leaves the register unread.
  rig.board->defects = {};
  rig.host.on_call = [](sim::HostCall& call) {
    if (call.name == "target_regread" && call.fields.string("regname") == "r0") call.answer = sim::Body();
  };
  const Error unknown = {-1, "Unknown error"};
  EXPECT_EQ(rig.erase(), unknown);
  EXPECT_EQ(rig.host.blockErased(rig.bank, rig.block).error, unknown);
  EXPECT_EQ(rig.host.blankMap(rig.bank, rig.block, 4, 64).error, unknown);
}

TEST_F(Defects, AFailedCrcNamesTheWordThatCannotBeRead) {
  for (const auto& [kind, text] : {std::pair("eeprom", "0xb0442010"), {"rom_work_unmapped", "0x14000810"}}) {
    Rig rig(*library_, bankKind(kind));
    // The corrupt spot is 16 bytes into the block, so the text must name that word and not the
    // block: 0xB0442000 + 0x10 is 0xb0442010.
    rig.board->flashAt(rig.address())->corrupt(rig.bank.block(rig.block).offset + 16);
    EXPECT_EQ(rig.host.blockCrc(rig.bank, rig.block).error,
              (Error{0x2A, std::string("Cannot read memory at ") + text +
                               "\nThis is possibly due to corrupted data in flash.\n"
                               "Try an erase-only operation on the affected area."}));
  }
}

}  // namespace

TEST(UnansweredQueries, ABlockOfUnknownExtentIsNeitherGoodNorErased) {
  const auto library = loadDriver();
  // With what the driver makes of no answer.
  const auto leave_unanswered = [](Rig& rig, const std::string& name) {
    // Holds its own copy of name, because the callback is called after this function has returned.
    rig.host.on_call = [name](sim::HostCall& call) {
      if (call.name == name) call.answer = sim::Body().address("address", UINT64_MAX);
    };
  };

  Rig work(*library, bankKind("rom_work"));
  leave_unanswered(work, "f2_block_size");
  const sim::Error no_size = {-1, "The host gave no size for block 1"};
  // The data matches the size the rig knows, so "not good" can only come from the missing answer.
  // A check that took the unknown size as zero would compare nothing and call the block good.
  const auto verified = work.host.verify(work.bank, work.block, pattern(work.blockBytes()));
  EXPECT_FALSE(verified.value);
  EXPECT_EQ(verified.error, no_size);
  EXPECT_FALSE(work.host.blockErased(work.bank, work.block).value);

  Rig code(*library, bankKind("sflash"));
  code.block = 1;
  leave_unanswered(code, "f2_block_size");
  EXPECT_EQ(code.host.blockCrc(code.bank, code.block).error, no_size);
  // Replaces the callback set above, so the size is answered again and only the address is
  // missing.
  leave_unanswered(code, "f2_block_address");
  EXPECT_EQ(code.erase(), (sim::Error{-1, "The host gave no address for block 1"}));

  // TCM flash, in each way that its erase and programming use the address.
  for (const char* kind : {"uniform", "interleaved", "small_b", "mirrored_small", "eeprom", "work_64"}) {
    Rig tcm(*library, bankKind(kind));
    const Rig::Snapshot before = tcm.allFlash();
    leave_unanswered(tcm, "f2_block_address");
    const sim::Error no_address = {-1, "The host gave no address for block " + std::to_string(tcm.block)};
    EXPECT_EQ(tcm.erase(), no_address) << kind;
    // The target address itself is valid; the copy fails because the driver also needs the block's
    // address.
    EXPECT_EQ(tcm.copy(tcm.address(), pattern(16)), no_address) << kind;
    EXPECT_TRUE(tcm.allFlash() == before) << kind;
  }
}
