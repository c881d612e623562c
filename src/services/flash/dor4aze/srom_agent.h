#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "services/flash/dor4aze/agent_runner.h"
#include "services/flash/dor4aze/arch_info.h"
#include "services/flash/dor4aze/hardware.h"

inline constexpr uint32_t kSromParamBytes = 12;

// Writes the parameter block of the system-ROM agents, and its size into `written` when that is not null.
void dor4aze_write_srom_params(uint64_t ti, const dor4aze_arch_info& info, uint32_t address, uint32_t* written,
                               uint32_t argument, einfo* error);

// The first address at or above the host's agent start address at which an agent that calls the system ROM may lie.
// The ROM works in the start of each 128 MiB region of RAM, and would overwrite it there.
inline uint32_t besideSystemRom(uint64_t wanted) {
  const auto address = static_cast<uint32_t>(wanted);
  return std::max(address, (address & srom::kRamRegionMask) + srom::kReservedRamBytes);
}

// A system-ROM agent with its place in target RAM, out of the ROM's way:
//
//   start                               data                     start + kAgentAreaBytes
//   | code | ... 256 bytes of stack <-- | parameter block, map | the host's buffer
struct SromAgent {
  static constexpr uint32_t kStackBytes = 256;

  // The largest agent that leaves room for a word of map beside its parameter block. Larger ones could not take a
  // map, and `mapCapacity` would wrap.
  static constexpr uint32_t kMostBytesWithMap = kAgentAreaBytes - kStackBytes - kSromParamBytes - 4;

  SromAgent(AgentCode agent, uint64_t start_address);

  // How large a map can lie next to the parameter block; a whole number of words, at least one for an agent of at
  // most `kMostBytesWithMap` bytes.
  uint32_t mapCapacity() const { return (start + kAgentAreaBytes - data - kSromParamBytes) & ~3u; }

  // Calls the agent as a function whose arguments these are, and returns its result. That means nothing when the
  // probe has failed.
  [[nodiscard]] uint32_t call(Probe& probe, std::initializer_list<agent_reg> arguments) const;

  // Calls the agent and reports a status that is no success.
  void callAndCheck(Probe& probe, std::initializer_list<agent_reg> arguments) const;

  AgentCode code;
  uint32_t start;
  uint32_t data;
  bool at_given_start;  // it does not lie at the host's agent start address
};

// The first address at or below this one at which a parameter block may lie.
inline uint32_t alignParameters(uint64_t address) { return static_cast<uint32_t>(address) & ~0x1Fu; }
