#pragma once

#include "shared/stp_transport/transport/stp_retry_handler.h"

class STPSpecClass;

// Waits by running the event loop, and gives up at its time limit or when the virtual connection is down.
class IdleConnRetryHandler : public TimeoutSTPRetryHandler {
 public:
  // One step blocks for at most `wait_ms`. It takes no reference on `connection`.
  IdleConnRetryHandler(STPSpecClass* connection, int limit_ms, int wait_ms);

  bool retryOp() override;
  void finish() override {}
  void waitStep() override;
  bool reservedQuery() override { return false; }

 private:
  int wait_ms_ = 0;
  STPSpecClass* connection_ = nullptr;
};
