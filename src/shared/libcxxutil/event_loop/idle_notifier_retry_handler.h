#pragma once

#include <set>

#include "shared/libcxxutil/event_loop/retry_handler.h"

class IdleNotifier;

// A retry handler whose wait step runs each of its event loops once, or sleeps when it has none. It does not own them.
class IdleNotifierRetryHandler : public RetryHandler {
 public:
  // `wait_ms` is what one loop may wait in one step. `notifier` may be null.
  IdleNotifierRetryHandler(int wait_ms, IdleNotifier* notifier);
  // With a time limit, encoded as for `RetryHandler`.
  IdleNotifierRetryHandler(int limit, int wait_ms, IdleNotifier* notifier);

  void waitStep() override;
  bool reservedQuery() override { return false; }

  void setWaitMs(int wait_ms) { wait_ms_ = wait_ms; }
  void addNotifier(IdleNotifier* notifier);
  // False when it was not one of them.
  bool removeNotifier(IdleNotifier* notifier) { return notifiers_.erase(notifier) > 0; }

 private:
  int wait_ms_ = 0;
  std::set<IdleNotifier*> notifiers_;
};
