#include "shared/libcxxutil/event_loop/alarm_handler.h"

#include "shared/core/fatal.h"
#include "shared/libcxxutil/event_loop/idle_notifier.h"

namespace {

IdleNotifier& globalLoop() {
  IdleNotifier* notifier = IdleNotifier::getGlobal();
  if (!notifier) gen_fatal(1, "Unable to get IdleNotifier in AlarmHandler.\n");
  return *notifier;  // NOLINT(clang-analyzer-core.uninitialized.UndefReturn): gen_fatal has exited
}

}  // namespace

AlarmHandler::AlarmHandler(int interval_ms) { globalLoop().addTimer(this, interval_ms); }

AlarmHandler::~AlarmHandler() {
  if (!fired_) globalLoop().removeTimer(this);
}

void AlarmHandler::timerExpired(int) {
  fired_ = true;
  globalLoop().removeTimer(this);
  alarm();
  delete this;
}

void AlarmHandler::restart() {
  if (!fired_) globalLoop().resetTimer(this, globalLoop().getTimerInterval(this));
}
