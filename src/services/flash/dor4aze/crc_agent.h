#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "services/flash/dor4aze/agent_runner.h"

// The agent that computes a CRC on one processor, in its byte order.
class CrcAgent {
 public:
  struct Job {
    uint64_t table;
    uint64_t address;
    uint32_t bytes;
  };

  // No value for a processor that has none.
  static std::optional<CrcAgent> forTarget(uint64_t ti, uint64_t bi);

  AgentCode code() const;

  // Whether these bytes are a whole number of the agent's loads.
  bool canRead(uint64_t address, uint32_t bytes) const;

  // The CRC register after the job's bytes, not inverted. It means nothing when the probe has failed.
  [[nodiscard]] uint32_t run(Probe& probe, const Job& job) const;

  struct Kind;

 private:
  CrcAgent(const Kind& kind, bool big_endian);

  const Kind* kind_;
  std::vector<uint16_t> halfwords_;  // the code is in one of the two
  std::vector<uint32_t> words_;
};
