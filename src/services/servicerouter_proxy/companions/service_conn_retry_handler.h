#pragma once

#include "shared/stp_transport/transport/stp_retry_handler.h"

class STPSpecClass;
class ServiceRouter_Proxy;

// Bounds a wait on a service connection by a positive time limit and by the connection's life. It holds no references.
class ServiceConnRetryHandler : public STPRetryHandler {
 public:
  ServiceConnRetryHandler(STPSpecClass* connection, int limit_ms, STPTransport* transport)
      : STPRetryHandler(transport, limit_ms + kMillisecondsBias), connection_(connection) {}

  // On the client's router transport, for which the client may first have to connect.
  ServiceConnRetryHandler(STPSpecClass* connection, int limit_ms, ServiceRouter_Proxy* client);

  bool retryOp() override;
  bool reservedQuery() override { return false; }

 private:
  STPSpecClass* connection_ = nullptr;
};
