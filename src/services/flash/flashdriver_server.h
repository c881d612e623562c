#pragma once

#include <memory>

#include "services/flash/interface/flashdriver_server_impl.h"

class IdleConnRetryHandler;

// The base of a flash driver: a FlashDriver endpoint that is attached to its transport from the start.
class FlashDriver_Server : public FlashDriver_server_Impl {
 public:
  FlashDriver_Server(STPTransport* transport, int local_rn, int remote_rn);

 protected:
  ~FlashDriver_Server() override;

  void onDisconnect() override {}

  // For a driver that wants a wait with a time limit, during which the event loop runs. Host calls do not use it unless
  // they are given it.
  IdleConnRetryHandler* idleRetryHandler() const { return idle_retry_handler_.get(); }

 private:
  std::unique_ptr<IdleConnRetryHandler> idle_retry_handler_;
  std::unique_ptr<STPError> error_;
};
