#pragma once

#include "shared/core/ref.h"
#include "shared/libcxxutil/event_loop/socket_listener.h"
#include "shared/stp_transport/transport/stp_transport.h"

// Asks the host to look at what its service has written.
using HostWakeCallback = void (*)(int host_id);

// While it lives, every pass of the event loop wakes the host and then reads what that has written to `transport`.
class HostFuncListener : public SocketListener {
 public:
  HostFuncListener(HostWakeCallback wake, int host_id, STPTransport* transport);
  ~HostFuncListener() override;
  HostFuncListener(const HostFuncListener&) = delete;
  HostFuncListener& operator=(const HostFuncListener&) = delete;

  bool usesSocket() override { return false; }
  int getFD() override { return -1; }
  bool wantsRead() override { return true; }
  bool wantsWrite() override { return false; }
  bool hasPending() override { return false; }
  bool isDead() override { return false; }

  void handleRead() override;
  void handleWrite() override {}
  void handlePending() override {}
  void handleDead() override {}

 private:
  HostWakeCallback wake_ = nullptr;
  int host_id_ = 0;
  Ref<STPTransport> transport_;
};
