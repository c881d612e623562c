#pragma once

#include "shared/libcxxutil/event_loop/retry_handler.h"

class STPTransport;

// Waits by servicing one transport, and gives up when that is dead or holds an error. It takes no reference on the
// transport. `limit` is encoded as for `RetryHandler`; without one there is no time limit.
class STPRetryHandler : public RetryHandler {
 public:
  STPRetryHandler() = default;
  explicit STPRetryHandler(int limit) : RetryHandler(limit) {}
  explicit STPRetryHandler(STPTransport* transport) : transport_(transport) {}
  STPRetryHandler(STPTransport* transport, int limit) : RetryHandler(limit), transport_(transport) {}
  ~STPRetryHandler() override = default;

  bool retryOp() override;

  // One service pass; a short sleep when there is no transport.
  void waitStep() override;

  bool reservedQuery() override { return false; }

 protected:
  STPTransport* transport_ = nullptr;
};

// An `STPRetryHandler` whose limit is given in milliseconds.
class TimeoutSTPRetryHandler : public STPRetryHandler {
 public:
  TimeoutSTPRetryHandler(STPTransport* transport, int ms);
  ~TimeoutSTPRetryHandler() override = default;
};
