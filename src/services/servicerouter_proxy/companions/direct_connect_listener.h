#pragma once

#include "shared/stp_transport/transport/stp_socket_listener.h"

class STPLog;
class ServiceRouter_Proxy;

// Drives the socket of a service connection that bypasses the router, and accepts the peer when the socket listens.
// It is made with `new` and one reference, and keeps the client alive.
class DirectConnect_STPSocketListener : public STPSocketListener {
 public:
  // `log` may be null. When it is the client's, the listener goes on with whichever log the client has.
  DirectConnect_STPSocketListener(STPTransport* transport, ServiceRouter_Proxy* client, STPLog* log);
  ~DirectConnect_STPSocketListener() override;

  DirectConnect_STPSocketListener* ref();
  void unref();

  void handleRead() override;

  // Accepts a peer that has connected since the event loop last looked.
  void acceptIfWaiting();

 private:
  void reportAccept(bool accepted, const STPError& error);

  Ref<ServiceRouter_Proxy> client_;
  int ref_count_ = 1;
  STPLog* own_log_ = nullptr;
};
