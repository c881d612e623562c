#pragma once

#include <cstdint>
#include <vector>

#include "platform/socket.h"

// Any number of sockets to wait on, and what the latest wait found. Reusing one allocates only while it grows.
// Kinds and masks are `platform::Readiness` bits.
struct gen_selectset {
  std::vector<platform::SocketInterest> added;
  std::vector<platform::SocketInterest> ready;  // ordered by socket
};

struct gen_timeval {
  int32_t seconds = 0;
  int32_t microseconds = 0;

  static constexpr gen_timeval fromMs(int ms) { return {ms / 1000, ms % 1000 * 1000}; }
};

// Empties the set, as is needed before each use.
void gen_select_zero(gen_selectset* set);

void gen_select_add(int socket, gen_selectset* set, int kinds);

// Waits until a socket is ready: above 0 then, 0 after `timeout` (null: no limit), or -1 with the reason in
// `platform::lastSocketError`. An empty set sleeps for the time-out.
[[nodiscard]] int gen_select(gen_selectset* set, const gen_timeval* timeout);

// The kinds in `mask` that the latest `gen_select` reported for `socket`.
int gen_select_isset(int socket, const gen_selectset* set, int mask);
