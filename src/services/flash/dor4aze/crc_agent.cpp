#include "services/flash/dor4aze/crc_agent.h"

#include <utility>

#include "services/flash/dor4aze/agents/images.h"
#include "services/flash/dor4aze/cpu_family.h"
#include "services/flash/dor4aze/crc32.h"

namespace {

using Job = CrcAgent::Job;
using Presets = std::vector<agent_reg>;

// Two instructions that pick bytes out of a load, and change places on a big-endian target.
using Exchange = std::pair<size_t, size_t>;

}  // namespace

struct CrcAgent::Kind {
  AgentCode code;
  uint32_t load_bytes;
  Presets (*presets)(const Job&);
  const char* result;
  std::span<const Exchange> big_endian_exchanges{};
};

namespace {

constexpr uint32_t kByteMask = 0xFF;

Presets wordLoopPresets(const Job& job) {
  return {{"r1", job.table}, {"r3", kCrc32Preset, false}, {"r4", job.address}, {"r5", job.address + job.bytes - 4}};
}

Presets coldFirePresets(const Job& job) {
  return {{"d0", kCrc32Preset, false},
          {"d3", kByteMask, false},
          {"a0", job.table},
          {"a1", job.address},
          {"a2", job.address + job.bytes}};
}

Presets armPresets(const Job& job) {
  return {{"r0", job.table},
          {"r1", job.address},
          {"r2", job.address + job.bytes},
          {"r3", kCrc32Preset, false},
          {"r6", kByteMask, false}};
}

Presets blackfinPresets(const Job& job) {
  return {{"P1", job.table}, {"P0", job.address}, {"P3", job.bytes / 2, false}, {"R3", kCrc32Preset, false}};
}

Presets a64Presets(const Job& job) { return {{"r0", job.address}, {"r1", job.bytes}, {"r2", job.table}}; }

constexpr Exchange kMipsExchanges[] = {{1, 25}, {9, 17}};
constexpr Exchange kPowerPcExchanges[] = {{1, 19}, {7, 13}};
constexpr Exchange kArmExchanges[] = {{2, 9}};
constexpr Exchange kBlackfinExchanges[] = {{8, 17}};

constexpr CrcAgent::Kind kMips = {crc_agent_mips, 4, wordLoopPresets, "r3", kMipsExchanges};
constexpr CrcAgent::Kind kPowerPc = {crc_agent_powerpc, 4, wordLoopPresets, "r3", kPowerPcExchanges};
constexpr CrcAgent::Kind kColdFire = {crc_agent_coldfire, 2, coldFirePresets, "d0"};
constexpr CrcAgent::Kind kArm = {crc_agent_arm, 2, armPresets, "r3", kArmExchanges};
constexpr CrcAgent::Kind kArmByte = {crc_agent_arm_byte, 1, armPresets, "r3"};
constexpr CrcAgent::Kind kBlackfin = {crc_agent_blackfin, 2, blackfinPresets, "R3", kBlackfinExchanges};
constexpr CrcAgent::Kind kA64 = {crc_agent_a64, 1, a64Presets, "r0"};

bool needsByteLoads(Cpu cpu, uint64_t bi) {
  return (cpu.kind == cpu_core_kind::kArmByteLoadsA || cpu.kind == cpu_core_kind::kArmByteLoadsB) &&
         host_get_device_bits(bi) == 8;
}

const CrcAgent::Kind* kindFor(Cpu cpu, uint64_t bi) {
  switch (cpu.family) {
    case cpu_family::kMips:
    case cpu_family::kMipsVariant: return &kMips;
    case cpu_family::kPowerPc: return &kPowerPc;
    case cpu_family::kColdFire: return &kColdFire;
    case cpu_family::kArm: return needsByteLoads(cpu, bi) ? &kArmByte : &kArm;
    case cpu_family::kBlackfin: return &kBlackfin;
    case cpu_family::kArm64: return &kA64;
    default: return nullptr;
  }
}

template <typename Unit>
std::vector<Unit> withExchanges(AgentCode agent, std::span<const Exchange> exchanges) {
  const auto* first = static_cast<const Unit*>(agent.code);
  std::vector<Unit> units(first, first + agent.bytes / sizeof(Unit));
  for (const auto& [one, other] : exchanges) std::swap(units[one], units[other]);
  return units;
}

}  // namespace

std::optional<CrcAgent> CrcAgent::forTarget(uint64_t ti, uint64_t bi) {
  const Kind* kind = kindFor(identifyCpu(ti), bi);
  if (!kind) return std::nullopt;
  return CrcAgent(*kind, !kind->big_endian_exchanges.empty() && host_is_big_endian(ti));
}

CrcAgent::CrcAgent(const Kind& kind, bool big_endian) : kind_(&kind) {
  const auto exchanges = big_endian ? kind.big_endian_exchanges : std::span<const Exchange>();
  if (kind.code.instruction_bits == 16) {
    halfwords_ = withExchanges<uint16_t>(kind.code, exchanges);
  } else {
    words_ = withExchanges<uint32_t>(kind.code, exchanges);
  }
}

AgentCode CrcAgent::code() const {
  return words_.empty() ? AgentCode(std::span(halfwords_)) : AgentCode(std::span(words_));
}

bool CrcAgent::canRead(uint64_t address, uint32_t bytes) const { return (address | bytes) % kind_->load_bytes == 0; }

uint32_t CrcAgent::run(Probe& probe, const Job& job) const {
  runAgent(probe, code(), kind_->presets(job), nullptr);
  return static_cast<uint32_t>(probe.readRegister(kind_->result));
}
