#pragma once

#include <cstdint>

// One synchronous exchange in progress: a request that awaits its reply, or a received one that is being handled.
struct STPCallContext {
  // The top-level request that the exchange belongs to.
  int32_t chainId() const { return static_cast<int32_t>(uint32_t{originator} << 16 | counter); }

  uint16_t originator = 0;
  uint16_t counter = 0;
  uint16_t depth = 0;
  int32_t flags = 0;  // of the message that opened the exchange
  STPCallContext* next = nullptr;
};
