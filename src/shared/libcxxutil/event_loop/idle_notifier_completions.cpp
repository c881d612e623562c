// The notifier's asynchronous completions.
#include <utility>

#include "shared/libcxxutil/event_loop/idle_notifier.h"

uint64_t IdleNotifier::findCompletionHandle(uint64_t request_id) {
  if (request_id == 0) return 0;
  CompletionListener* found =
      completions_.findIf([&](CompletionListener& listener, size_t) { return listener.getRequestId() == request_id; });
  return found ? found->getHandle() : 0;
}

void IdleNotifier::signalCompletion(uint64_t handle, uint64_t value) {
  completions_.forEach([&](CompletionListener& listener, size_t i) {
    if (listener.getHandle() != handle) return;
    completions_[i].flags = true;
    listener.setResult(value);
  });
}

void IdleNotifier::waitForCompletion(CompletionListener* listener) {
  while (isRegistered(listener) && !takeCompletion(listener)) {
    platform::waitForProcedureCalls();
    if (completeOthersBefore(listener)) return;
  }
}

void IdleNotifier::waitAndComplete(CompletionListener* listener) {
  while (isRegistered(listener)) {
    if (takeCompletion(listener)) return listener->completed();
    platform::waitForProcedureCalls();
  }
}

bool IdleNotifier::isRegistered(const CompletionListener* listener) {
  return completions_.findIf([&](CompletionListener& other, size_t) { return &other == listener; }) != nullptr;
}

// Clears the listener's flag, and says whether it was set.
bool IdleNotifier::takeCompletion(const CompletionListener* listener) {
  const auto take = [&](CompletionListener& other, size_t i) {
    return &other == listener && std::exchange(completions_[i].flags, false);
  };
  return completions_.findIf(take) != nullptr;
}

// Completes the signalled listeners in order, and stops with true when it comes to `awaited` as one of them.
bool IdleNotifier::completeOthersBefore(const CompletionListener* awaited) {
  const auto serve = [&](CompletionListener& listener, size_t i) {
    if (!std::exchange(completions_[i].flags, false)) return false;
    if (&listener == awaited) return true;
    listener.completed();
    return false;
  };
  return completions_.findIf(serve) != nullptr;
}
