#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "shared/core/clock.h"

// So many milliseconds from now; never, for a negative number. It may be any length: it is measured on the clock that
// does not wrap.
class Deadline {
 public:
  explicit Deadline(int64_t ms) : limit_ms_(ms) {}

  // -1 for never; at most INT_MAX, however long is left.
  int remainingMs() const {
    if (limit_ms_ < 0) return -1;
    const auto passed = static_cast<int64_t>(ut_tick64_ms() - start_);
    return static_cast<int>(std::clamp<int64_t>(limit_ms_ - passed, 0, INT_MAX));
  }
  bool hasPassed() const { return remainingMs() == 0; }

 private:
  int64_t limit_ms_;
  uint64_t start_ = ut_tick64_ms();
};
