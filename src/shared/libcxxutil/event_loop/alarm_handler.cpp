#include "shared/libcxxutil/event_loop/alarm_handler.h"

#include "shared/libcxxutil/event_loop/idle_notifier.h"

AlarmHandler::AlarmHandler(int interval_ms) {
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->addTimer(this, interval_ms);
}

AlarmHandler::~AlarmHandler() {
  if (fired_) return;
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->removeTimer(this);
}

void AlarmHandler::timerExpired(int) {
  fired_ = true;
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->removeTimer(this);
  alarm();
  delete this;
}

void AlarmHandler::restart() {
  if (fired_) return;
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->resetTimer(this, notifier->getTimerInterval(this));
}
