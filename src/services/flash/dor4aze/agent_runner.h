#pragma once

#include <cstdint>
#include <span>

#include "services/flash/dor4aze/probe.h"

// The RAM at the agent start address that the driver asks the host to leave to it. The host's data may follow at once.
inline constexpr uint32_t kAgentAreaBytes = 768;

// A register to set before an agent runs.
struct agent_reg {
  char name[16] = {};
  uint64_t value = 0;
  bool is_addr = true;
};

// Downloads an agent, sets its registers (at most 32, up to the first without a name) and runs it to a breakpoint on
// its last instruction. `stall_reg`, when not null, holds the flash address to report should it get stuck. Whatever
// happens, the breakpoint is cleared and the processor is left in the mode it was in. It does nothing when `error`
// already holds a failure.
void run_agent(uint64_t ti, const void* code, target_agent* agent, uint8_t instruction_bits,
               std::span<const agent_reg> presets, const char* stall_reg, einfo* error);

// The machine code of an agent; see agents/images.h.
struct AgentCode {
  template <typename Unit, size_t kUnits>
  constexpr AgentCode(const Unit (&image)[kUnits]) : AgentCode(std::span<const Unit>(image)) {}

  template <typename Unit>
  constexpr explicit AgentCode(std::span<const Unit> image)
      : code(image.data()), bytes(image.size_bytes()), instruction_bits(8 * sizeof(Unit)) {}

  // The descriptor that leaves the place and the time limit to the runner.
  target_agent descriptor() const;

  const void* code;
  uint32_t bytes;
  uint8_t instruction_bits;
};

// `run_agent` with that descriptor.
void runAgent(Probe& probe, AgentCode agent, std::span<const agent_reg> presets, const char* stall_reg);
