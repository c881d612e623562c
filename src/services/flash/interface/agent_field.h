#pragma once

#include <cstdint>

#include "services/flash/gadr/gadr.h"

class STPLog;
class STPMessage;
class STPReceivedMessage;

// A programming agent, as "target_run" describes it to the host. Drivers work with `target_agent` instead.
struct AgentField {
  // Both work inside the structure that the caller has opened.
  void write(STPMessage* message) const;
  void read(STPReceivedMessage* message);

  void print(STPLog* log) const;

  gadr start_addr;
  gadr finish_addr;
  uint32_t agent_size = 0;
  gadr safe_begin;
  uint32_t safe_length = 0;
  uint32_t wait_cycle_begin_off = 0;
  uint32_t wait_cycle_size = 0;
  uint32_t timeout_ms = 0;
};
