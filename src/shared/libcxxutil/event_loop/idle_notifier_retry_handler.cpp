#include "shared/libcxxutil/event_loop/idle_notifier_retry_handler.h"

#include "shared/core/clock.h"
#include "shared/libcxxutil/event_loop/idle_notifier.h"

IdleNotifierRetryHandler::IdleNotifierRetryHandler(int wait_ms, IdleNotifier* notifier) : wait_ms_(wait_ms) {
  addNotifier(notifier);
}

IdleNotifierRetryHandler::IdleNotifierRetryHandler(int limit, int wait_ms, IdleNotifier* notifier)
    : RetryHandler(limit), wait_ms_(wait_ms) {
  addNotifier(notifier);
}

void IdleNotifierRetryHandler::addNotifier(IdleNotifier* notifier) {
  if (notifier) notifiers_.insert(notifier);
}

void IdleNotifierRetryHandler::waitStep() {
  if (notifiers_.empty()) gen_sleep_ms(static_cast<unsigned>(wait_ms_));
  // A callback may add and remove notifiers, so no iterator is kept across one.
  for (auto next = notifiers_.begin(); next != notifiers_.end();) {
    IdleNotifier* notifier = *next;
    notifier->iterateInWait(wait_ms_);
    next = notifiers_.upper_bound(notifier);
  }
}
