#include "shared/libcxxutil/event_loop/log_spam_limiter.h"

#include "shared/core/clock.h"
#include "shared/libcxxutil/event_loop/log_stats.h"
#include "shared/logging/halyx_log.h"

namespace {

constexpr char kCategory[] = "LogSpam";

constinit uint64_t last_spam_id = 0;

}  // namespace

LogSpamLimiter::LogSpamLimiter(const char* name, const char* stats_name, uint32_t window_ms, uint32_t max_calls)
    : name_(name), stats_name_(stats_name), window_ms_(window_ms), max_calls_(max_calls) {
  TWKLogStatsTimerListener::instance().addLimiter(this);
}

LogSpamLimiter::~LogSpamLimiter() { TWKLogStatsTimerListener::instance().removeLimiter(this); }

bool LogSpamLimiter::allow() {
  ++calls_;
  ++window_calls_;
  if (!enabled_) {
    enableIfQuiet();
  } else if (max_calls_ != 0 && calls_ % max_calls_ == 0) {
    disableIfBusy();
  }
  if (!enabled_) ++blocked_;
  return enabled_;
}

void LogSpamLimiter::reportCalls() {
  halyx_log_int64(stats_name_.c_str(), static_cast<int64_t>(calls_));
  calls_ = 0;
  // A limiter that is off may then come back at the window's end.
  window_calls_ = 0;
}

void LogSpamLimiter::disableIfBusy() {
  const uint64_t now = ut_time_ms();
  if (window_start_ != 0 && now - window_start_ <= window_ms_) {
    enabled_ = false;
    spam_id_ = ++last_spam_id;
    halyx_log_printf(kCategory, "%I64u: %s, logging disabled", spam_id_, name_.c_str());
  }
  calls_ = 0;
  startWindow(now);
}

void LogSpamLimiter::enableIfQuiet() {
  const uint64_t now = ut_time_ms();
  const uint64_t elapsed = now - window_start_;
  if (elapsed <= window_ms_) return;
  // This is the first call after the window's end, so however busy that was, the time since has been silent.
  const bool silent_for_a_window = elapsed - window_ms_ > window_ms_;
  if (window_calls_ >= max_calls_ && !silent_for_a_window) return startWindow(now);
  enabled_ = true;
  halyx_log_printf(kCategory, "%I64u: %s, logging enabled, %I64u calls blocked", spam_id_, name_.c_str(), blocked_);
}

void LogSpamLimiter::startWindow(uint64_t now) {
  window_start_ = now;
  window_calls_ = 0;
}
