#include "platform/pipes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>

namespace platform {
namespace {

bool isReady(Waitable waitable) { return waitFor({&waitable, 1}, false, 0) != kWaitTimedOut; }

// A reader that has gone is an error like any other, never a signal.
ssize_t writeWithoutSignal(Handle handle, const char* data, size_t size) {
  sigset_t broken_pipe;
  sigset_t previous;
  sigemptyset(&broken_pipe);
  sigaddset(&broken_pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &broken_pipe, &previous);
  const ssize_t written = TEMP_FAILURE_RETRY(write(handle, data, size));
  const timespec at_once{};
  if (written < 0) sigtimedwait(&broken_pipe, nullptr, &at_once);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written;
}

}  // namespace

Pipe createNamedPipe(const char* /*name*/) { return createPlainPipe(0); }

Pipe createPlainPipe(int /*buffer_bytes*/) {
  int ends[2] = {};
  return pipe2(ends, O_CLOEXEC) == 0 ? Pipe{OwnedHandle(ends[0]), OwnedHandle(ends[1])} : Pipe();
}

bool pipeHasInput(Handle handle) { return isReady({handle}); }

// The bytes move only in `finish`; until then the transfer waits for the pipe to be ready.
struct Transfer::State {
  Waitable waitable;
  char* buffer = nullptr;
  const char* data = nullptr;
  int size = 0;
};

Transfer::Transfer() : state_(std::make_unique<State>()) {}
Transfer::~Transfer() = default;

bool Transfer::startRead(Handle handle, char* buffer, int size) {
  *state_ = {{handle, false}, buffer, nullptr, size};
  active_ = true;
  return isReady(waitable());
}

// A pipe that is ready takes PIPE_BUF bytes without blocking.
bool Transfer::startWrite(Handle handle, const char* data, int size) {
  *state_ = {{handle, true}, nullptr, data, std::min(size, PIPE_BUF)};
  active_ = true;
  return isReady(waitable());
}

Waitable Transfer::waitable() const { return state_->waitable; }

int Transfer::finish() {
  const auto& [waitable, buffer, data, size] = *state_;
  active_ = false;
  if (size == 0) return 0;
  const ssize_t moved = waitable.for_writing ? writeWithoutSignal(waitable.handle, data, size)
                                             : TEMP_FAILURE_RETRY(read(waitable.handle, buffer, size));
  return moved > 0 ? static_cast<int>(moved) : -1;
}

int Transfer::cancel() {
  active_ = false;
  return isReady(waitable()) ? finish() : -1;
}

}  // namespace platform
