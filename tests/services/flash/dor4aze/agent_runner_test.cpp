// The runner and the choice of agent, seen through block_crc, which works on any processor.

#include "driver_test.h"
#include "services/flash/dor4aze/agents/images.h"
#include "services/flash/dor4aze/crc32.h"

namespace {

using sim::Error;
using testing::EndsWith;
using testing::HasSubstr;

class AgentRunner : public DriverTest {
 protected:
  Error crcOn(const std::string& cpu, uint32_t block_bytes = 4096) {
    target_.facts().cpu = cpu;
    last_agent_ = {};
    accesses();
    return host_.blockCrc(addBank(0x100000, {}, {0, block_bytes}), 3).error;
  }

  uint64_t agentBytes() const { return last_agent_.has("agent_size") ? last_agent_.number("agent_size") : 0; }
};

TEST_F(AgentRunner, TheCpuStringChoosesTheAgent) {
  constexpr int kReadBack = 0, kMips = 144, kPowerPc = 120, kColdFire = 44, kArm = 38, kBlackfin = 52, kA64 = 60;
  for (const auto& [cpu, bytes] : std::vector<std::pair<std::string, uint64_t>>{
           {"", kReadBack},         {"id0307", kReadBack},   {"id0308", kColdFire},     {"id0a01", kMips},
           {"id0a43", kMips},       {"id1001", kPowerPc},    {"id1082", kReadBack},     {"id1100", kReadBack},
           {"id1804", kReadBack},   {"id1812", kArm},        {"id2400", kBlackfin},     {"idff1802", kArm},
           {"id0,maj32", kA64},     {"id1800,min102", kArm}, {"id1802,majx", kArm},     {"idx", kReadBack},
           {"ID1802", kReadBack},   {"MIPS32x", kMips},      {"bcm7115x", kReadBack},   {"powerpc", kPowerPc},
           {"ColdFire", kColdFire}, {"arm7tdmi-s", kArm},    {"BLACKFIN537", kBlackfin}}) {
    EXPECT_EQ(crcOn(cpu), kNoError);
    EXPECT_EQ(agentBytes(), bytes) << cpu;
  }
  target_.registers["ram_vle"] = 1;
  EXPECT_EQ(crcOn("ppc755"), kNoError);
  EXPECT_EQ(agentBytes(), 0u);
}

TEST_F(AgentRunner, TheBlockIsReadBackWhereAnAgentCannotOrNeedNotRun) {
  EXPECT_EQ(crcOn("thumb", 2048), kNoError);
  EXPECT_EQ(accesses(), "100000[800]? ");
  EXPECT_EQ(crcOn("mips32", 20002), kNoError);
  EXPECT_EQ(accesses(), "100000[2000]? 102000[2000]? 104000[e22]? ");
  target_.facts().ram_bytes = 1000;
  EXPECT_EQ(crcOn("thumb"), kNoError);
  EXPECT_EQ(accesses(), "100000[1000]? ");
}

TEST_F(AgentRunner, BlackfinGetsItsBaseRegisterAndByteOrder) {
  target_.facts().big_endian = true;
  EXPECT_EQ(crcOn("blackfin"), kNoError);
  EXPECT_EQ(accesses(),
            "bp@20001000 clear 20001300[134]? 20001034[100] 20001000[1a] bp@20001032 P1=20001034 P0=100000 P3=800 "
            "R3=ffffffff P5=20001000 run pc? clear R3? 20001300[134] ");
  EXPECT_EQ(target_.memory[0x20001000 + 2 * 8], 0x4E41u);
  EXPECT_EQ(target_.memory[0x20001000 + 2 * 17], 0x0000u);
}

TEST_F(AgentRunner, WhereTheTargetHaltsDecidesTheOutcome) {
  const Error exception = {-1, "The target agent encountered a hardware exception"};
  const Error stalled = {-1, "The target agent stalled"};
  const uint64_t breakpoint = 0x20001024;
  for (const auto& [cpu, pc, error] :
       std::vector<std::tuple<std::string, uint64_t, Error>>{{"thumb", breakpoint | 0xFFFFFFFF00000000, kNoError},
                                                             {"thumb", breakpoint - 2, stalled},
                                                             {"thumb", 0x20001000, stalled},
                                                             {"thumb", 0x20000FFE, exception},
                                                             {"thumb", breakpoint + 8, exception},
                                                             {"id1825", breakpoint + 8, kNoError},
                                                             {"id1825", breakpoint + 16, exception}}) {
    target_.after_run = {{"pc", pc}};
    EXPECT_EQ(crcOn(cpu), error) << cpu << " at " << std::hex << pc;
  }
  EXPECT_THAT(accesses(),
              AllOf(HasSubstr("EPSR=1000000 run pc? clear sctlr? cpsr? "), EndsWith("rcm_srs1? 20001300[128] ")));
  EXPECT_EQ(crcOn("ppc755"), stalled);
  EXPECT_THAT(accesses(), AllOf(HasSubstr("clear RAM_VLE? msr? "), EndsWith("mcar? 20001300[178] ")));
}

TEST(Agents, HaveTheSizesThatTheRamLayoutRestsOn) {
  EXPECT_THAT((std::vector{sizeof srom_erase_agent, sizeof sflash_row_agent, sizeof srom_program_agent,
                           sizeof srom_program_map_agent, sizeof srom_blank_check_agent, sizeof srom_blank_map_agent,
                           sizeof silicon_id_agent}),
              testing::ElementsAre(94, 102, 150, 238, 98, 210, 146));
  EXPECT_THAT((std::vector{sizeof program_loop_interleaved, sizeof program_loop_sector, sizeof program_loop_twice,
                           sizeof program_loop_direct32, sizeof program_loop_direct64, sizeof program_loop_retry}),
              testing::ElementsAre(174, 46, 82, 28, 32, 56));
}

TEST(Crc32, GivesThePublishedValues) {
  const uint8_t check[] = "123456789";
  EXPECT_EQ(crc32(check, 9), 0xCBF43926);
  EXPECT_EQ(crc32(nullptr, 0), 0u);
  EXPECT_TRUE(crc32_self_test());
  for (int again = 0; again < 2; ++again) EXPECT_EQ(crc32_fill(32, 0xFF), 0xFF6CAB0B);
  EXPECT_EQ(crc32_fill(32, 0x00), 0x190A55ADu);
  EXPECT_EQ(crc32_fill(4, 0x00), 0x2144DF1Cu);
}

TEST(Crc32, TheAgentsTableAndTheRunningRegisterAreTheStandardOnes) {
  const auto& table = crc32_make_table();
  EXPECT_EQ(table[1], 0x77073096u);
  EXPECT_EQ(table[128], 0xEDB88320u);
  EXPECT_EQ(table[255], 0x2D02EF8Du);

  const uint8_t check[] = "123456789";
  EXPECT_EQ(~crc32_update(crc32_update(kCrc32Preset, check, 4), check + 4, 5), 0xCBF43926u);
  EXPECT_EQ(crc32_update(0x12345678, nullptr, -1), 0x12345678u);
}

}  // namespace
