#include "services/flash/flashdriver_server.h"

#include "services/flash/idle_conn_retry_handler.h"

namespace {

constexpr int kTimeLimitMs = 10000;
constexpr int kWaitStepMs = 500;

}  // namespace

FlashDriver_Server::FlashDriver_Server(STPTransport* transport, int local_rn, int remote_rn) {
  setTransport(transport, local_rn, remote_rn, /*report_id=*/0);
  idle_retry_handler_ = std::make_unique<IdleConnRetryHandler>(this, kTimeLimitMs, kWaitStepMs);
}

FlashDriver_Server::~FlashDriver_Server() = default;
