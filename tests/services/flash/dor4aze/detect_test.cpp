/*
 * Runs the driver's detection on a scripted target and compares the bank's record, and often the
 * exact accesses made on the way. There are two sorts of device: TCM banks are known from their
 * base address and a few memory reads, while system-ROM banks also need an agent that runs on the
 * target and returns an id. A test first sets up the target with one of the make functions, then
 * calls detect(), which adds a new bank each time. accesses() empties the transcript, so each
 * check covers what happened since the one before.
 */
#include "driver_test.h"

namespace {

using Words = std::vector<uint32_t>;
using Selection = sim::Host::Selection;

// Detection alone sets no regions, so the geometry flag stays false.
constexpr Selection kDetected = {true, true, false};

class Detect : public DriverTest {
 protected:
  void makeTcmDevice() {
    // The second and third values come back as words 0 and 1 of the record. 0xB0411458 is what the
    // driver turns to when 0xB0411058 cannot be read.
    target_.fixed = {{0xB0600000, 0xFFFFFFFF}, {0xB0600280, 0x11223344}, {0xB0411058, 0xF1}, {0xB0411458, 0xF2}};
  }

  void makeSystemRomDevice(const std::string& minor) {
    target_.facts().cpu = "id1800,maj00000018,min000000" + minor;
    target_.fixed = {
        {0xE00FFFF0, 0x0D}, {0xE00FFFF4, 0x10}, {0xE00FFFF8, 0x05}, {0xE00FFFFC, 0xB1}, {0x40240000, 0x2000}};
    // Stands for the agent's result: r0 after the run becomes the kIds word.
    target_.after_run = {{"r0", 0xBBBBAAAA}};
  }

  // The first 13 words of the record, or none when nothing is detected.
  Words detect(uint32_t base, const std::optional<std::string>& option = "") {
    sim::Bank& bank = host_.debugger().addBank(base);
    const Selection selection = host_.detect(bank, option);
    if (selection == kDetected) return {bank.arch_info.begin(), bank.arch_info.begin() + 13};
    // There is no middle way: a bank is either fully detected or its record stays all zero.
    EXPECT_EQ(selection, Selection{});
    EXPECT_EQ(bank.arch_info, Words(32));
    return {};
  }
};

TEST_F(Detect, TcmBanksAreKnownByTheirBase) {
  makeTcmDevice();
  const uint32_t none = 0xFFFFFFFF;
  // Neighbouring addresses can differ in the index alone: 0x05000000 and 0x07000000 have one,
  // 0x05FFFFF0 has none.
  for (const auto& [base, index, kind] : std::vector<std::array<uint32_t, 3>>{{0x00801000, none, 0x02000000},
                                                                              {0x05FFFFF0, none, 0x02000000},
                                                                              {0x05000000, 0, 0x02000000},
                                                                              {0x07000000, 1, 0x02000000},
                                                                              {0x0E010000, 1, 0x03000100},
                                                                              {0x0E200000, 0, 0x03000000},
                                                                              {0xB0440000, none, 0x02000101},
                                                                              {0xB04C0000, none, 0x02000001}}) {
    EXPECT_EQ(detect(base), (Words{0x11223344, 0xF1, 0xB0411000, 0xB0412000, 0, 0, 0, 0, index, kind, 0, 0, 0}));
  }
  // The option adds 0x10000000 to the kind. A host that gives no options at all is treated like
  // one that gives none for this bank.
  EXPECT_EQ(detect(0x01000000, "&write_sdr=true")[kKind], 0x12000000u);
  EXPECT_EQ(detect(0x01000000, std::nullopt)[kKind], 0x02000000u);
  EXPECT_EQ(detect(0x0E000004), Words());
}

TEST_F(Detect, TcmNeedsItsCoreAndASystemControllerThatUnlocks) {
  EXPECT_EQ(detect(0x01000000), Words());
  // The controller is read, written and read again. When it does not unlock, nothing further is
  // touched.
  EXPECT_EQ(accesses(), "b0600000? b0600000=2acbea66 b0600000? ");

  makeTcmDevice();
  target_.unreadable = {0xB0411058};
  // The fallback address moves the configuration base with it, from 0xB0412000 to 0xB0412400.
  EXPECT_EQ(detect(0x01000000)[kEefcfg], 0xB0412400);
  EXPECT_EQ(accesses(), "b0600000? b0600000=0 b0600280? b0411058? b0411458? ");

  target_.facts().cpu = "id1831,maj00000018,min00000031";
  EXPECT_EQ(detect(0x01000000), Words());
  // The wrong core is turned away before the first access to memory.
  EXPECT_EQ(accesses(), "");
}

TEST_F(Detect, SystemRomBanksGetTheirIdsFromAnAgent) {
  makeSystemRomDevice("44");
  EXPECT_EQ(detect(0x14000000), (Words{0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA1000000, 0xBBBBAAAA, 0x40220020, 4}));
  // Five reads identify the device before anything is written. Then come the parameters, the code
  // and the breakpoint. The stack starts 4 bytes below the parameters, and lr is the breakpoint
  // address with the Thumb bit set, so the agent returns into the breakpoint. It is cleared before
  // r0 is read.
  EXPECT_EQ(accesses(),
            "e00ffff0? e00ffff4? e00ffff8? e00ffffc? 40240000? 20001180[3] 20001000[49] bp@20001090 "
            "r0=20001180 sp=2000117c lr=20001091 EPSR=1000000 run pc? clear r0? ");
  EXPECT_EQ(last_agent_.number("timeout_ms"), 20000u);

  makeSystemRomDevice("43");
  EXPECT_EQ(detect(0x10000000, "&write_sflash=yes&wflash_blank_skip=no"),
            (Words{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40000000, 0xBBBBAAAA, 0x40220000, 512}));
  EXPECT_EQ(host_.debugger().console, "");

  // An id of 0 counts as no answer, so the bank is not detected.
  target_.after_run = {{"r0", 0}};
  EXPECT_EQ(detect(0x10000000), Words());
}

TEST_F(Detect, OptionsAreSpeltThreeWaysEachInSmallLetters) {
  makeTcmDevice();
  // An option counts only after an ampersand and in small letters; anything else leaves the
  // default.
  for (const auto& [option, kind] : std::vector<std::pair<std::string, uint32_t>>{{"&write_sdr=1", 0x12000000},
                                                                                  {"&write_sdr=yes", 0x12000000},
                                                                                  {"x&write_sdr=true&y", 0x12000000},
                                                                                  {"&write_sdr=0", 0x02000000},
                                                                                  {"&write_sdr=no", 0x02000000},
                                                                                  {"&write_sdr=Yes", 0x02000000},
                                                                                  {"&WRITE_SDR=1", 0x02000000},
                                                                                  {"write_sdr=1", 0x02000000}}) {
    EXPECT_EQ(detect(0x01000000, option)[kKind], kind) << option;
  }

  // Skipping blank blocks is on by default as 0x80000000, so here a misspelt No keeps the bit set,
  // while a misspelt write_sflash leaves its bit clear.
  makeSystemRomDevice("43");
  for (const auto& [option, kind] :
       std::vector<std::pair<std::string, uint32_t>>{{"", 0x80000000},
                                                     {"&write_sflash=1", 0xC0000000},
                                                     {"&write_sflash=true", 0xC0000000},
                                                     {"&write_sflash=TRUE", 0x80000000},
                                                     {"&write_sflash=0", 0x80000000},
                                                     {"&wflash_blank_skip=0", 0},
                                                     {"&wflash_blank_skip=false", 0},
                                                     {"&wflash_blank_skip=1", 0x80000000},
                                                     {"&wflash_blank_skip=No", 0x80000000}}) {
    EXPECT_EQ(detect(0x10000000, option)[kKind], kind) << option;
  }
}

TEST_F(Detect, SystemRomNeedsACoreWithAChannelAndARomTable) {
  makeSystemRomDevice("2d");
  EXPECT_EQ(detect(0x10000000), Words());
  target_.facts().cpu = "id1831,maj00000019,min00000031";
  EXPECT_EQ(detect(0x14000000), Words());
  EXPECT_EQ(accesses(), "");

  makeSystemRomDevice("36");
  // The third id value is wrong, so the fourth is not read. A value that cannot be read stops
  // detection at the same place.
  target_.fixed[0xE00FFFF8] = 0x06;
  EXPECT_EQ(detect(0x10000000), Words());
  EXPECT_EQ(accesses(), "e00ffff0? e00ffff4? e00ffff8? ");
  target_.fixed.erase(0xE00FFFF8);
  target_.unreadable = {0xE00FFFF8};
  EXPECT_EQ(detect(0x10000000), Words());
  EXPECT_EQ(accesses(), "e00ffff0? e00ffff4? e00ffff8? ");
}

TEST_F(Detect, TheSiliconIdAgentKeepsOutOfTheRomsRam) {
  makeSystemRomDevice("31");
  target_.facts().ram_start = 0x28000400;
  EXPECT_NE(detect(0x10000000), Words());
  // RAM starts at 0x28000400, but the agent goes to 0x28000800, past the reserved area. Detection
  // still succeeds and only warns.
  EXPECT_EQ(last_agent_.address("start_addr"), 0x28000800u);
  EXPECT_EQ(last_agent_.address("finish_addr"), 0x28000890u);
  EXPECT_EQ(host_.debugger().console, "!Warning: Address 0x28000400 overlaps system reserved RAM area\n");
}

}  // namespace
