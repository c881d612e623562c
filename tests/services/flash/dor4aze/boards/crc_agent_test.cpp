/*
 * Runs the driver's block CRC on one simulated processor after another and compares the result
 * with sim::zlibCrc over the same bytes. Each case puts one pattern in flash and another in RAM,
 * then asks the host for the CRC, while on_call notes the agent size that the driver names in
 * target_run. The RAM pattern must come back unchanged, so the run has to keep to the first 768
 * bytes.
 */
#include "board/board.h"
#include "rig.h"

namespace {

struct Processor {
  const char* name;
  const char* cpu;
  sim::Core core;
  uint32_t agent_bytes;
  // Copied to bank.device_bits; the rows that set 8 expect an agent of 22 bytes, where the 32-bit
  // arm rows expect 38.
  uint32_t device_bits = 32;
};

const Processor kProcessors[] = {
    {"arm", "id182d", sim::cortexR5(false), 38},         {"arm_big", "ARM7TDMI", sim::cortexR5(true), 38},
    {"arm_byte", "id1821", sim::cortexR5(false), 22, 8}, {"arm_byte_big", "id1821", sim::cortexR5(true), 22, 8},
    {"mips", "mips32r2", sim::mips32(false), 144},       {"mips_big", "id0a26", sim::mips32(true), 144},
    {"powerpc", "id1048", sim::powerPc(false), 120},     {"powerpc_big", "ppc755", sim::powerPc(true), 120},
    {"coldfire", "MCF5282", sim::coldFire(), 44},        {"a64", "id3200", sim::aarch64(), 60},
};

class CrcAgents : public testing::TestWithParam<Processor> {};

TEST_P(CrcAgents, GiveTheCrcThatZlibGives) {
  constexpr uint32_t kFlash = 0x40000;
  constexpr uint32_t kBytes = 4100;
  const Processor& processor = GetParam();
  sim::Board board(processor.core, {processor.cpu, 0x20000, 2048});
  board.addMemory(kFlash, kBytes);
  // The lowest bit of the MSR is LE, which powerpc_big leaves as it was.
  if (processor.name == std::string("powerpc")) board.writeRegister("msr", board.readRegister("msr") | 1);

  const auto library = loadDriver();
  sim::Host host(*library, board);
  sim::Bank& bank = host.debugger().addBank(kFlash);
  bank.blocks[0] = {.bytes = kBytes};
  bank.device_bits = processor.device_bits;
  host.debugger().download(kFlash, pattern(kBytes));
  // The host's, behind the RAM that the driver asks for.
  const sim::Bytes hosts = pattern(2048 - 768, 7);
  host.debugger().download(0x20000 + 768, hosts);
  // Stays 0 if the driver never calls target_run, which then fails the size check.
  uint64_t agent_bytes = 0;
  host.on_call = [&](sim::HostCall& call) {
    if (call.name == "target_run") agent_bytes = call.fields["agent"].number("agent_size");
  };

  const auto [crc, error] = host.blockCrc(bank, 0);
  EXPECT_EQ(error, kNoError);
  EXPECT_EQ(crc, sim::zlibCrc(pattern(kBytes)));
  EXPECT_EQ(agent_bytes, processor.agent_bytes);
  EXPECT_EQ(host.debugger().upload(0x20000 + 768, hosts.size()), hosts);
}

INSTANTIATE_TEST_SUITE_P(, CrcAgents, testing::ValuesIn(kProcessors), [](const auto& test) { return test.param.name; });

}  // namespace
