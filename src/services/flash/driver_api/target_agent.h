#pragma once

#include <cstdint>

// A programming agent: code that runs in the target's RAM until it reaches `finish_addr`.
struct target_agent {
  uint64_t start_addr = 0;
  uint64_t finish_addr = 0;
  uint32_t agent_size = 0;  // bytes of code
  uint64_t safe_begin = 0;
  uint32_t safe_length = 0;
  uint32_t wait_cycle_begin_off = 0;
  uint32_t wait_cycle_size = 0;
  uint32_t timeout_ms = 0;
  bool use_given_start = false;  // else whoever downloads the agent places it, and stores both addresses here
};
