// The accesses of set-up, erase and program against literal addresses, which no board model has a hand in.

#include "driver_test.h"

namespace {

using sim::Error;

// The fixture compares exact traces, so the order and number of accesses count as much as their
// values. In a trace "1008? " is a read and "1008=10 " a write, both in hexadecimal. Reading the
// trace with accesses() also empties it, so a comparison covers what happened since the last one.
class Procedures : public DriverTest {
 protected:
  static constexpr uint32_t kEeprom = 0x00000001;
  static constexpr uint32_t kSharedEeprom = 0x00010001;
  static constexpr uint32_t kWork = 0x01000000;
  static constexpr uint32_t kUniform = 0x04000000;
  static constexpr uint32_t kMirrored = 0x08000000;

  // These addresses read as 1 whatever is written to them, so a wait for completion ends at its
  // first read and shows up once in a trace.
  Procedures() { target_.fixed = {{0x1038, 1}, {0x103C, 1}, {0x2028, 1}}; }

  // Its controllers are at 0x1000 and 0x2000, and its block 3 at 0x108000.
  sim::Bank& tcmBank(std::map<Word, uint32_t> record) {
    record.insert({{kTcfcfg, 0x1000}, {kEefcfg, 0x2000}});
    return addBank(0x100000, record, {0x8000, 0x2000});
  }

  Error setUp(const std::map<Word, uint32_t>& record) {
    sim::Bank& bank = tcmBank(record);
    // Clearing the mark makes the request go through set-up, whose accesses the erase traces
    // further down do not contain.
    bank.set_up = false;
    const sim::Body fields = sim::Body().counted("buffer", sim::Bytes(16)).address("start_addr", 0x108000);
    const Error error = host_.blockRequest("program_direct", bank, 3, fields).error;
    EXPECT_EQ(bank.set_up, !error);
    return error;
  }

  static std::string cycle(const std::string& first, const std::string& second, const std::string& sector) {
    return first + "=aa " + second + "=55 " + first + "=80 " + first + "=aa " + second + "=55 " + sector + "=30 ";
  }
};

TEST_F(Procedures, SetUp) {
  for (const auto& [record, expected] : std::vector<std::pair<std::map<Word, uint32_t>, std::string>>{
           {{}, "1000=bd22c4d0 1008? 1008=10 "},
           {{{kKind, kWork}}, "2000=ad2ce2e3 2008? 2008=100 "},
           {{{kKind, kEeprom}}, "2000=ad2ce2e3 2008? 2008=100 2008? 2010? 2010=3 2010? 2020? 2020=102 "},
           {{{kKind, kSharedEeprom}}, "2000=ad2ce2e3 2008? 2008=100 2008? 2010? 2010=103 2010? 2050? 2050=2 "},
           {{{kIds, 1}}, "4024f400? 4024f400=1 4024f500? 4024f500=1 "}}) {
    // Writes change this memory, so it is refilled for each row. With 0x103 at 0x2010 the kEeprom
    // row shows bit 0x100 being cleared (0x103 becomes 3), and the kSharedEeprom row shows it
    // being set (0x103 stays).
    target_.memory = {{0x2010, 0x103}, {0x2020, 3}, {0x2050, 3}};
    EXPECT_EQ(setUp(record), kNoError);
    EXPECT_EQ(accesses(), expected);
  }
}

TEST_F(Procedures, SetUpChecksThatItsBitsHaveChanged) {
  // A fixed address ignores writes: 0x2010 keeps bit 0x100 although set-up clears it, and the
  // read-back turns that into an error. The 0 below does the same for setting the bit.
  target_.fixed = {{0x2010, 0x100}};
  EXPECT_EQ(setUp({{kKind, kEeprom}}), (Error{-1, "Error clearing EEFCFG_WCR:CSEN"}));
  target_.fixed = {{0x2010, 0}};
  EXPECT_EQ(setUp({{kKind, kSharedEeprom}}), (Error{-1, "Error setting EEFCFG_WCR:CSEN"}));
  target_.fixed = {{0x2008, 0}};
  accesses();
  EXPECT_EQ(setUp({{kKind, kSharedEeprom}}), (Error{-1, "Error setting EEFCFG_CR:WE"}));
  EXPECT_EQ(accesses(), "2000=ad2ce2e3 2008? 2008=100 2008? ");
}

TEST_F(Procedures, AFailedSetUpStopsAnEraseOnlyForAHostThatCanBeTold) {
  target_.unreadable = {0x2008};
  sim::Bank& bank = tcmBank({{kKind, kWork}});
  bank.set_up = false;
  EXPECT_EQ(host_.erase(bank, 3).text, "unreadable");
  EXPECT_EQ(accesses(), "2000=ad2ce2e3 2008? ");
  // Without an error record in the request the failure has nowhere to go, so the same failed read
  // is followed by the erase command at 0x2054.
  host_.einfo_set = false;
  EXPECT_EQ(host_.erase(bank, 3), kNoError);
  EXPECT_EQ(accesses(), "2000=ad2ce2e3 2008? 2054=30002 2028? ");
}

TEST_F(Procedures, Erase) {
  const auto both_arrays = [](const std::string& a, const std::string& b) {
    return cycle("102aa0", "101550", a) + cycle("102aa8", "101558", b) + "1038? 103c? ";
  };
  // The mirrored bank takes the unlock writes at its base but the sector write at the mirror:
  // 0x500000 + 0x8000 = 0x508000. With kSmallA at 0x10000 and kHasB set, both arrays get their
  // cycle before either status is read. With kSmallA at 0x4000 the block's offset 0x8000 lies past
  // it, and 103c is polled alone.
  for (const auto& [record, expected] : std::vector<std::pair<std::map<Word, uint32_t>, std::string>>{
           {{{kKind, kUniform}}, cycle("108aa8", "108554", "108000") + "1038? "},
           {{{kKind, kEeprom | kMirrored}, {kMirror, 0x500000}}, cycle("100aa8", "100554", "508000") + "2028? "},
           {{{kKind, kSharedEeprom}}, "2054=30002 2028? "},
           {{{kKind, kWork}, {kSysidr, 0x10000100}}, "2054=80002 2028? "},
           {{{kSmallA, 0x10000}},
            cycle("101550", "100aa8", "10aaa0") + "1038? " + cycle("101550", "100aa8", "10aaa4") + "1038? "},
           {{{kSmallA, 0x10000}, {kSmallB, 0x20000}, {kHasB, 1}},
            both_arrays("10aaa0", "10aaa8") + both_arrays("10aaa4", "10aaac")},
           {{{kSmallA, 0x4000}, {kSmallB, 0x8000}, {kHasB, 1}},
            cycle("109550", "108aa8", "108000") + "103c? " + cycle("109550", "108aa8", "108004") + "103c? "}}) {
    EXPECT_EQ(host_.erase(tcmBank(record), 3), kNoError);
    EXPECT_EQ(accesses(), expected);
  }
}

TEST_F(Procedures, NarrowWorkFlashIsProgrammedBehindTheMpu) {
  target_.facts().ram_start = 0x20031000;
  // The MPU region at 0x20020000 is the RAM start 0x20031000 rounded down to 128 KiB, the size in
  // drsr 0x21. The simulated region registers are not kept per rgnr, so region 1 saves, and at the
  // end gets back, the values just written for region 0. sctlr is put back first, so the regions
  // change while the MPU is off.
  target_.registers = {{"sctlr", 0x800}, {"rgnr", 5}, {"cpsr", 0x600001DF}};
  EXPECT_EQ(host_.copyToFlash(tcmBank({{kKind, kWork}}), 3, 0x20031300, 0x20031320, 0x108010), kNoError);
  EXPECT_EQ(accesses(),
            "sctlr? rgnr? rgnr=0 drbar? dracr? drsr? drbar=0 dracr=200 drsr=3f "
            "rgnr=1 drbar? dracr? drsr? drbar=20020000 dracr=30b drsr=21 rgnr=5 "
            "invalidate_all_data_cache=0 sctlr=1805 20031000[e] bp@2003101a CPSR? CPSR=600001f3 "
            "R0=a0 R1=20031300 R2=102aa0 R3=2000 R4=101550 R5=aa R7=55 R8=20031320 R13=108010 "
            "run pc? CPSR=600001df clear sctlr=800 "
            "rgnr=0 drbar=0 dracr=0 drsr=0 rgnr=1 drbar=0 dracr=200 drsr=3f rgnr=5 ");
}

TEST_F(Procedures, TheSdrIsGuardedUnderBothAddressesOfAMirroredBank) {
  // Block 3 starts at 0x19F0000 or 0x9F0000, and the request is refused from either side. The
  // trace holds a read of the source data and no write.
  for (const auto& [base, mirror] : {std::pair(0x19E8000u, 0x9E8000u), {0x9E8000u, 0x19E8000u}}) {
    const sim::Bank& bank = addBank(base, {{kKind, kUniform | kMirrored}, {kMirror, mirror}}, {0x8000, 0x2000});
    EXPECT_THAT(host_.copyToFlash(bank, 3, 0x20001300, 0x20001310, base + 0x8000).text, testing::StartsWith("SDR"));
    EXPECT_EQ(accesses(), "20001300? ");
  }
}

TEST_F(Procedures, SystemRomAgentsLieWhereTheirCallersExpect) {
  target_.facts().cpu = "id1831";
  target_.after_run = {{"r0", 0xA0000000}};
  sim::Bank& bank = addBank(0x14000000, {{kKind, 0xC1000000}, {kIds, 1}, {kRow, 4}}, {0x800, 0x800, true, 4});
  bank.blank_maps[3] = sim::Bytes(64);

  EXPECT_EQ(host_.erase(bank, 3), kNoError);
  EXPECT_EQ(accesses(),
            "20001140[3] 20001000[2f] bp@2000105c r0=20001140 r1=14000800 sp=2000113c lr=2000105d run pc? clear r0? ");
  EXPECT_EQ(host_.copyToFlash(bank, 3, 0x20001300, 0x20001B00, 0x14000800), kNoError);
  EXPECT_EQ(accesses(),
            "20001220[3] 200011e0[40] 20001000[77] bp@200010ec r0=20001220 r1=14000800 r2=20001300 r3=800 "
            "sp=200011dc lr=200010ed run pc? clear r0? ");
  EXPECT_EQ(host_.copyToFlash(bank, 3, 0x20001300, 0x20001500, 0x17000200), kNoError);
  EXPECT_EQ(accesses(),
            "20001160[3] 20001000[33] bp@20001064 r0=20001160 r1=17000200 r2=20001300 sp=2000115c lr=20001065 "
            "run pc? clear r0? ");
  // The agent counts in words: the 0x800 bytes of the block arrive as 0x200 in r2.
  EXPECT_TRUE(host_.blockErased(bank, 3).value);
  EXPECT_EQ(accesses(),
            "20001160[3] 20001000[31] bp@20001060 r0=20001160 r1=14000800 r2=200 sp=2000115c lr=20001061 "
            "run pc? clear r0? ");
  // The map is collected right behind the three argument words, 0x200011c0 + 12 = 0x200011cc, and
  // 64 bytes are read back from there.
  EXPECT_EQ(host_.blankMap(bank, 3, 4, 64).error, kNoError);
  EXPECT_EQ(accesses(),
            "200011c0[3] 20001000[69] bp@200010d0 r0=200011c0 r1=14000800 r2=200011cc r3=200 sp=200011bc "
            "lr=200010d1 run pc? clear r0? 200011cc[40]? ");
}

TEST_F(Procedures, CodeFlashUpToTheFirstByteOfSflashIsProgrammedWithoutTheSflashOption) {
  target_.facts().cpu = "id1831";
  target_.after_run = {{"r0", 0xA0000000}};
  const sim::Bank& bank = addBank(0x16FF0000, {{kIds, 1}, {kRow, 512}}, {0xFE00, 0x200});

  EXPECT_EQ(host_.copyToFlash(bank, 3, 0x20001300, 0x20001500, 0x16FFFE00), kNoError);
  EXPECT_EQ(accesses(),
            "20001180[3] 20001000[4b] bp@20001094 r0=20001180 r1=16fffe00 r2=20001300 r3=200 sp=2000117c "
            "lr=20001095 run pc? clear r0? ");
  // The first copy ends at 0x16FFFE00 + 0x200 = 0x17000000, which is exclusive. One byte more
  // would reach 0x17000000 itself and is refused before the target is accessed at all.
  const Error one_byte_more = host_.copyToFlash(bank, 3, 0x20001300, 0x20001501, 0x16FFFE00);
  EXPECT_EQ(one_byte_more.id, 4);
  EXPECT_THAT(one_byte_more.text, testing::StartsWith("SFLASH overwrite at address 0x16fffe00 disabled."));
  EXPECT_EQ(accesses(), "");
}

}  // namespace
