#pragma once

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// A handle of the kind that the event loop waits for, signalled from `set` until `reset`.
class TestEvent {
 public:
  TestEvent();
  ~TestEvent();
  TestEvent(const TestEvent&) = delete;
  TestEvent& operator=(const TestEvent&) = delete;

  void* handle() const { return handle_; }
  void set();
  void reset();

 private:
  void* handle_ = nullptr;
};
