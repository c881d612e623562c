#pragma once

#include <memory>

#include "platform/handles.h"

namespace platform {

// Both ends, or neither. No child inherits them.
struct Pipe {
  OwnedHandle reading;
  OwnedHandle writing;
};

// A pipe whose transfers can be waited for among other things. `name` must be unused.
Pipe createNamedPipe(const char* name);
Pipe createPlainPipe(int buffer_bytes);

// Whether a read would return at once, also by failing.
bool pipeHasInput(Handle handle);

// One read or write at a time that goes on while the caller waits for other things. The handle and the buffer must
// outlive it.
class Transfer {
 public:
  Transfer();
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // True when it has ended at once, well or badly. Otherwise wait for `waitable`.
  bool startRead(Handle handle, char* buffer, int size);
  bool startWrite(Handle handle, const char* data, int size);

  // From the start until `finish` or `cancel`.
  bool active() const { return active_; }
  Waitable waitable() const;

  // Waits for the end. The bytes moved, which may be fewer than asked; -1 for a failure, as at the end of a pipe.
  int finish();
  // The same without waiting for more.
  int cancel();

 private:
  struct State;
  std::unique_ptr<State> state_;
  bool active_ = false;
};

}  // namespace platform
