#pragma once

#include <memory>

#include "services/flash/interface/flashdriver_server_impl.h"
#include "shared/stp_transport/transport/stp_error.h"

class IdleConnRetryHandler;

// The base of a flash driver: a FlashDriver endpoint that is attached to its transport from the start.
class FlashDriver_Server : public FlashDriver_server_Impl {
 public:
  FlashDriver_Server(STPTransport* transport, int local_rn, int remote_rn);

 protected:
  ~FlashDriver_Server() override;

  void onDisconnect() override {}

  // For a driver that wants to wait with a time limit while the event loop runs, and for the outcome of that wait. Host
  // calls use neither unless they are given them.
  IdleConnRetryHandler* idleRetryHandler() const { return idle_retry_handler_.get(); }
  STPError* errorRecord() { return &error_; }

 private:
  std::unique_ptr<IdleConnRetryHandler> idle_retry_handler_;
  STPError error_;
};
