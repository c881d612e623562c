#pragma once

#include "shared/core/ref.h"
#include "shared/libcxxutil/event_loop/socket_listener.h"
#include "shared/stp_transport/transport/stp_transport.h"

// Lets the global event loop drive a transport, until the listener is deleted or the transport is dead. It holds a
// reference on the transport.
class STPSocketListener : public SocketListener {
 public:
  explicit STPSocketListener(STPTransport* transport);
  ~STPSocketListener() override;
  STPSocketListener(const STPSocketListener&) = delete;
  STPSocketListener& operator=(const STPSocketListener&) = delete;

  STPTransport* getTransport() const { return transport_.get(); }

  bool usesSocket() override { return !transport_->isDead() && !transport_->isDirect(); }
  int getFD() override { return transport_->getFD(); }
  bool wantsRead() override { return transport_->wantsRead(); }
  bool wantsWrite() override { return transport_->hasUnsentOutput(); }
  bool hasPending() override { return transport_->hasBufferedWork(); }
  bool isDead() override { return transport_->isDead(); }

  void handleRead() override { transport_->handleRead(nullptr); }
  void handleWrite() override { transport_->handleWrite(nullptr); }
  void handlePending() override { transport_->parsePackets(nullptr); }
  void handleDead() override { leaveEventLoop(); }

 private:
  void leaveEventLoop();

  Ref<STPTransport> transport_;
};
