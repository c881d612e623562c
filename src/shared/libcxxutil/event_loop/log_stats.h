#pragma once

#include <vector>

#include "shared/libcxxutil/event_loop/timer_listener.h"

class LogSpamLimiter;

// Reports the call count of each limiter to the host's log once a second, from the global event loop, provided that
// the switch ReportTWKLogStats is on when it is constructed.
class TWKLogStatsTimerListener : public TimerListener {
 public:
  // The one that every limiter joins. It is made when the library is loaded, and outlives the limiters.
  static TWKLogStatsTimerListener& instance();

  TWKLogStatsTimerListener();
  ~TWKLogStatsTimerListener() override;
  TWKLogStatsTimerListener(const TWKLogStatsTimerListener&) = delete;
  TWKLogStatsTimerListener& operator=(const TWKLogStatsTimerListener&) = delete;

  void timerExpired(int now) override;
  bool firesInNestedLoops() override { return true; }

  void addLimiter(LogSpamLimiter* limiter) { limiters_.push_back(limiter); }
  void removeLimiter(LogSpamLimiter* limiter) { std::erase(limiters_, limiter); }

 private:
  std::vector<LogSpamLimiter*> limiters_;
};
