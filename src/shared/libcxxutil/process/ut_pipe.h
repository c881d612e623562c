#pragma once

#include "platform/handles.h"

// A handle, told apart from a descriptor by its type.
struct SystemHandle {
  platform::Handle value = platform::kNoHandle;
};

// This process's end of a child's standard stream. Unless it is borrowed, destruction closes it.
class UTPipeHandle {
 public:
  UTPipeHandle(int fd, bool borrowed) : fd_(fd), borrowed_(borrowed), handle_(platform::handleOfDescriptor(fd)) {}
  UTPipeHandle(SystemHandle handle, bool borrowed)
      : fd_(platform::descriptorOfHandle(handle.value)), borrowed_(borrowed), handle_(handle.value) {}
  virtual ~UTPipeHandle();
  UTPipeHandle(const UTPipeHandle&) = delete;
  UTPipeHandle& operator=(const UTPipeHandle&) = delete;

  // Both block, may move fewer bytes than asked, and mark the end closed when they fail. `read` takes `size` - 1 bytes
  // at most, and puts a NUL behind them.
  [[nodiscard]] bool read(int* got, char* buffer, int size);
  [[nodiscard]] bool write(int* put, const char* data, int count);

  // Whether `read` would return at once.
  bool hasInput() const;

  bool isOpen() const { return open_; }
  void markClosed() { open_ = false; }
  void setBorrowed() { borrowed_ = true; }
  int getFd() const { return fd_; }
  platform::Handle getHandle() const { return handle_; }

 private:
  bool note(int moved, int* count);

  int fd_ = -1;
  bool borrowed_ = false;
  bool open_ = true;
  platform::Handle handle_ = platform::kNoHandle;
};

// A new pipe that is written through `*server` and read through `*client`; both are -1 when there is none.
void ut_make_pipe_pair(platform::Handle* server, platform::Handle* client);
