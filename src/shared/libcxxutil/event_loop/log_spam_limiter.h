#pragma once

#include <cstdint>
#include <string>

// Switches a function's logging off when `max_calls` of its calls fall within `window_ms`, and on again once a window
// has passed with fewer. While it lives, its count of calls is part of the log statistics.
class LogSpamLimiter {
 public:
  // With a `max_calls` of 0 it never switches off.
  LogSpamLimiter(const char* name, const char* stats_name, uint32_t window_ms, uint32_t max_calls);
  ~LogSpamLimiter();
  LogSpamLimiter(const LogSpamLimiter&) = delete;
  LogSpamLimiter& operator=(const LogSpamLimiter&) = delete;

  // Counts one call, and says whether it may log.
  [[nodiscard]] bool allow();

  // Logs the number of calls since the last report or the last window that started while logging was on, and counts
  // from 0 again: the calls of a spell with logging off are all counted. A limiter that is off then comes back at the
  // end of its window, unless as many calls as its limit come first.
  void reportCalls();

 private:
  void disableIfBusy();
  void enableIfQuiet();
  void startWindow(uint64_t now);

  std::string name_;
  std::string stats_name_;
  uint32_t window_ms_ = 0;
  uint32_t max_calls_ = 0;
  uint64_t window_start_ = 0;  // 0 before the first window
  uint64_t calls_ = 0;         // for the statistics
  uint64_t window_calls_ = 0;  // since the window started
  uint64_t blocked_ = 0;       // over its whole life
  uint64_t spam_id_ = 0;       // pairs a "disabled" record with its "enabled" one
  bool enabled_ = true;
};
