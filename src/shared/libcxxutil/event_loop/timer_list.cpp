#include "shared/libcxxutil/event_loop/timer_list.h"

#include <algorithm>

#include "shared/libcxxutil/event_loop/ticks.h"

void TimerList::add(TimerListener* listener, int interval_ms, int now) {
  arm({.listener = listener, .interval_ms = interval_ms, .id = ++last_id_}, now);
}

bool TimerList::remove(const TimerListener* listener) {
  return std::erase_if(entries_, [listener](const TimerEntry& entry) { return entry.listener == listener; }) > 0;
}

int TimerList::intervalOf(const TimerListener* listener) const {
  const auto entry = std::ranges::find(entries_, listener, &TimerEntry::listener);
  return entry == entries_.end() ? -1 : entry->interval_ms;
}

int TimerList::delayToNext(int now, bool nested) const {
  const auto next = firstEligible(nested);
  return next == entries_.end() ? -1 : std::max(ticksBetween(now, next->due), 0);
}

void TimerList::fireDue(int now, bool nested) {
  std::vector<TimerEntry> due;
  for (auto next = firstEligible(nested); next != entries_.end() && ticksBetween(next->due, now) >= 0;
       next = firstEligible(nested)) {
    due.push_back(*next);
    entries_.erase(next);
  }
  // All are back in the list before the first callback, which may remove any of them or run a nested pass.
  for (const TimerEntry& entry : due) arm(entry, now);
  for (const TimerEntry& entry : due) {
    if (std::ranges::find(entries_, entry.id, &TimerEntry::id) != entries_.end()) entry.listener->timerExpired(now);
  }
}

void TimerList::arm(TimerEntry entry, int now) {
  entry.due = tickAfter(now, entry.interval_ms);
  const auto later = [&](const TimerEntry& other) { return entry.interval_ms < ticksBetween(now, other.due); };
  entries_.insert(std::ranges::find_if(entries_, later), entry);
}

std::vector<TimerEntry>::const_iterator TimerList::firstEligible(bool nested) const {
  return std::ranges::find_if(
      entries_, [nested](const TimerEntry& entry) { return !nested || entry.listener->firesInNestedLoops(); });
}
