#include "services/flash/dor4aze/agent_runner.h"

#include <algorithm>

#include "services/flash/dor4aze/cpu_family.h"
#include "shared/core/scope_guard.h"

namespace {

using enum cpu_core_kind;

constexpr size_t kMostPresets = 32;
constexpr uint32_t kDefaultTimeoutMs = 20000;

constexpr uint32_t kCpsrKeptBits = 0xFFFFFFE0;
constexpr uint32_t kCpsrSupervisorThumb = 0x33;
constexpr uint32_t kEpsrThumb = 0x01000000;

// How far behind its breakpoint a `kCortexMLateHalt` may stop, when the agent lies in RAM.
constexpr uint32_t kLateHaltBytes = 16;
constexpr uint32_t kCortexMRam = 0x20000000;

bool needsEpsr(Cpu cpu) { return cpu.kind == kCortexMLateHalt || cpu.kind == kCortexMWithEpsr; }
bool hasCpsr(Cpu cpu) { return cpu.family == cpu_family::kArm && !needsEpsr(cpu) && cpu.kind != kCortexM; }

// One run of an agent that has been downloaded.
class AgentRun {
 public:
  AgentRun(Probe& probe, Cpu cpu, target_agent& agent, uint64_t start, uint8_t instruction_bits)
      : probe_(probe),
        cpu_(cpu),
        agent_(agent),
        start_(start),
        finish_(start + agent.agent_size - instruction_bits / 8),
        instruction_bits_(instruction_bits) {}

  // Says whether the target was started and has halted again, however well that went.
  bool execute(std::span<const agent_reg> presets, const char* stall_reg) {
    const uint32_t breakpoint = probe_.setBreakpoint(finish_, instruction_bits_);
    if (probe_.failed()) return false;
    const ScopeGuard clear_breakpoint([&] { host_target_clear_bp(probe_.ti(), breakpoint); });

    const uint64_t cpsr = hasCpsr(cpu_) ? probe_.readRegister("CPSR") : 0;
    if (probe_.failed()) return false;
    const ScopeGuard restore_mode([&] {
      if (hasCpsr(cpu_)) host_target_regwrite(probe_.ti(), "CPSR", cpsr, false, nullptr);
    });
    if (hasCpsr(cpu_)) probe_.writeRegister("CPSR", (cpsr & kCpsrKeptBits) | kCpsrSupervisorThumb);

    preset(presets);
    probe_.run(agent_);
    if (probe_.failed()) return false;
    // Before the mode is restored, since each mode has its own r13.
    checkWhereItHalted(stall_reg);
    return true;
  }

 private:
  void preset(std::span<const agent_reg> presets) {
    for (const agent_reg& preset : presets.first(std::min(presets.size(), kMostPresets))) {
      if (!preset.name[0]) break;
      probe_.writeRegister(preset.name, preset.value, preset.is_addr);
    }
    if (!agent_.use_given_start) {
      agent_.start_addr = start_;
      agent_.finish_addr = finish_;
    }
    if (agent_.timeout_ms == 0) agent_.timeout_ms = kDefaultTimeoutMs;
    if (cpu_.family == cpu_family::kBlackfin) probe_.writeRegister("P5", start_, true);
    if (needsEpsr(cpu_)) probe_.writeRegister("EPSR", kEpsrThumb);
  }

  void checkWhereItHalted(const char* stall_reg) {
    const auto pc = static_cast<uint32_t>(probe_.readRegister("pc"));
    const auto finish = static_cast<uint32_t>(finish_);
    const bool halted_late = cpu_.kind == kCortexMLateHalt && pc >= kCortexMRam && pc - finish < kLateHaltBytes;
    if (probe_.failed() || pc == finish || halted_late) return;

    Outcome& outcome = probe_.outcome();
    if (pc < static_cast<uint32_t>(start_) || pc > finish) {
      outcome.fail(EInfoId::kFailed, "The target agent encountered a hardware exception");
    } else if (stall_reg) {
      const auto address = static_cast<uint32_t>(host_target_regread(probe_.ti(), stall_reg, nullptr));
      outcome.fail(EInfoId::kFailed, "The target agent stalled at flash address 0x%.8x", address);
    } else {
      outcome.fail(EInfoId::kFailed, "The target agent stalled");
    }
  }

  Probe& probe_;
  const Cpu cpu_;
  target_agent& agent_;
  const uint64_t start_;
  const uint64_t finish_;
  const uint8_t instruction_bits_;
};

}  // namespace

void run_agent(uint64_t ti, const void* code, target_agent* agent, uint8_t instruction_bits,
               std::span<const agent_reg> presets, const char* stall_reg, einfo* error) {
  Outcome outcome(error);
  if (outcome.failed()) return;
  const uint64_t start = agent->use_given_start ? agent->start_addr : host_get_agent_start_addr(ti);
  const Cpu cpu = identifyCpu(ti);
  if (instruction_bits == 0) {
    return outcome.fail(EInfoId::kBadRequest, "Assertion failure: instruction_bits == 0 in run_agent");
  }

  Probe probe(ti, outcome);
  probe.writeCode(start, code, agent->agent_size, instruction_bits);
  const bool ran = AgentRun(probe, cpu, *agent, start, instruction_bits).execute(presets, stall_reg);
  if (ran && outcome.failed()) dump_fault_registers(ti);
}

target_agent AgentCode::descriptor() const {
  target_agent agent{};
  agent.agent_size = agent.safe_length = bytes;
  return agent;
}

void runAgent(Probe& probe, AgentCode agent, std::span<const agent_reg> presets, const char* stall_reg) {
  target_agent descriptor = agent.descriptor();
  run_agent(probe.ti(), agent.code, &descriptor, agent.instruction_bits, presets, stall_reg, probe.outcome().record());
}
