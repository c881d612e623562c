#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// Sets the variable of this process's environment, or removes it for no value.
void setEnvironmentVariable(const std::string& name, const std::optional<std::string>& value);

// A new slot of the system's storage for each thread, holding `value` for this one.
uint32_t newThreadSlotHolding(void* value);

// Leaves this process without a console, as a program with windows only is; Linux has no such thing.
void giveUpConsole();
