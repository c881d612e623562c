#pragma once

#include <algorithm>

#include "shared/core/clock.h"
#include "shared/libcxxutil/event_loop/ticks.h"

// So many milliseconds from now; never, for a negative number.
class Deadline {
 public:
  explicit Deadline(int ms) : limit_ms_(ms) {}

  // -1 for never.
  int remainingMs() const { return limit_ms_ < 0 ? -1 : std::max(0, limit_ms_ - ticksBetween(start_, ut_tick_ms())); }
  bool hasPassed() const { return remainingMs() == 0; }

 private:
  int limit_ms_;
  int start_ = ut_tick_ms();
};
