#pragma once

#include "platform/event_wait.h"

// A handle that is signalled from `set` until `reset`.
class TestEvent {
 public:
  TestEvent();
  ~TestEvent();
  TestEvent(const TestEvent&) = delete;
  TestEvent& operator=(const TestEvent&) = delete;

  platform::WaitHandle handle() const { return handle_; }
  void set();
  void reset();

 private:
  platform::WaitHandle handle_;
};
