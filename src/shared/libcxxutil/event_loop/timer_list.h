#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/libcxxutil/event_loop/timer_listener.h"

struct TimerEntry {
  TimerListener* listener = nullptr;
  int interval_ms = 0;
  int due = 0;
  uint64_t id = 0;  // never reused, so a timer that was removed and added again is another timer
};

// Periodic timers in the order in which they fall due; among equals, the one armed first comes first. Times are tick
// counts, which wrap. With `nested`, only the timers that fire in nested loops count.
class TimerList {
 public:
  size_t size() const { return entries_.size(); }

  void add(TimerListener* listener, int interval_ms, int now);
  // Removes all timers of the listener; false when it has none.
  bool remove(const TimerListener* listener);

  // The interval of the listener's earliest timer, or -1.
  int intervalOf(const TimerListener* listener) const;
  // The time until the next timer is due, 0 when it is overdue, or -1 when there is none.
  int delayToNext(int now, bool nested) const;

  // Fires each due timer once, however late it is, and makes it due one interval after `now`.
  void fireDue(int now, bool nested);

 private:
  void arm(TimerEntry entry, int now);
  std::vector<TimerEntry>::const_iterator firstEligible(bool nested) const;

  std::vector<TimerEntry> entries_;
  uint64_t last_id_ = 0;
};
