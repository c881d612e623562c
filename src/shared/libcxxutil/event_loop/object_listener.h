#pragma once

#include "platform/event_wait.h"
#include "shared/process/delete_at_exit.h"

// The receiver of a handle's signal. Remove it from its notifier before destroying it.
class ObjectListener : public DeleteAble {
 public:
  ObjectListener() = default;
  explicit ObjectListener(platform::WaitHandle handle) : handle_(handle) {}

  // Whether the handle is to be waited on in this pass.
  virtual bool isActive() = 0;
  virtual platform::WaitHandle getHandle() { return handle_; }
  virtual void signalled() = 0;

 protected:
  platform::WaitHandle handle_ = reinterpret_cast<platform::WaitHandle>(0xFFFFFFFF);
};
