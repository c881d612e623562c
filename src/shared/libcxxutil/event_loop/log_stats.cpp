#include "shared/libcxxutil/event_loop/log_stats.h"

#include "shared/libcxxutil/event_loop/idle_notifier.h"
#include "shared/libcxxutil/event_loop/log_spam_limiter.h"
#include "shared/switches/gen_switch.h"

GEN_SWITCH(ReportTWKLogStats, true);

namespace {

constexpr int kReportIntervalMs = 1000;

[[maybe_unused]] const TWKLogStatsTimerListener& made_at_load = TWKLogStatsTimerListener::instance();

}  // namespace

TWKLogStatsTimerListener& TWKLogStatsTimerListener::instance() {
  static TWKLogStatsTimerListener listener;
  return listener;
}

TWKLogStatsTimerListener::TWKLogStatsTimerListener() {
  if (!gen_switch_get(&ReportTWKLogStats)) return;
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->addTimer(this, kReportIntervalMs);
}

TWKLogStatsTimerListener::~TWKLogStatsTimerListener() {
  // With no timer, asking for the global notifier could create it just to be destroyed.
  if (!getNotifier()) return;
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->removeTimer(this);
}

void TWKLogStatsTimerListener::timerExpired(int) {
  for (LogSpamLimiter* limiter : limiters_) limiter->reportCalls();
}
