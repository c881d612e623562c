#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <utility>

// Processes, pipes and files as the system knows them. A handle fits in 32 bits.
namespace platform {

using Handle = int;
inline constexpr Handle kNoHandle = -1;

bool closeHandle(Handle handle);

class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(Handle handle) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
  OwnedHandle& operator=(OwnedHandle other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~OwnedHandle() {
    if (*this) closeHandle(handle_);
  }

  Handle get() const { return handle_; }
  [[nodiscard]] Handle release() { return std::exchange(handle_, kNoHandle); }
  explicit operator bool() const { return handle_ != kNoHandle; }

 private:
  Handle handle_ = kNoHandle;
};

// A second handle, which a child process can be given.
OwnedHandle inheritableCopy(Handle handle);

// These stay their owner's. `number` is 0, 1 or 2.
Handle standardHandle(int number);
Handle handleOfDescriptor(int descriptor);
Handle handleOfStream(FILE* stream);

// A binary descriptor that takes the handle over; -1 when there is none to be had.
int descriptorOfHandle(Handle handle);

// Creates or empties a file for a child's output.
OwnedHandle createOutputFile(const char* path);

// What a wait can end on: a process's end, or a transfer's (pipes.h).
struct Waitable {
  Handle handle = kNoHandle;
  bool for_writing = false;
};

inline constexpr int kWaitTimedOut = 258;
inline constexpr int kWaitFailed = -1;

// The index of the first that is ready or, with `all`, 0 once every one is. A negative `ms` is no limit.
int waitFor(std::span<const Waitable> waitables, bool all, int ms);

}  // namespace platform
