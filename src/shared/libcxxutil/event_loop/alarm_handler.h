#pragma once

#include "shared/libcxxutil/event_loop/timer_listener.h"

// A one-shot timer of the global event loop. Create it with `new`: it deletes itself after `alarm`. Deleting it
// earlier cancels it. Once the global notifier has gone, as it has while the library is unloaded, an alarm does
// nothing: one made then never fires, and the caller deletes it.
class AlarmHandler : public TimerListener {
 public:
  explicit AlarmHandler(int interval_ms);
  ~AlarmHandler() override;
  AlarmHandler(const AlarmHandler&) = delete;
  AlarmHandler& operator=(const AlarmHandler&) = delete;

  void timerExpired(int now) override;
  bool firesInNestedLoops() override { return false; }
  virtual void alarm() = 0;

  // Makes it due one interval from now, unless it has fired.
  void restart();

 private:
  bool fired_ = false;
};
