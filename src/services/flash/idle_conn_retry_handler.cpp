#include "services/flash/idle_conn_retry_handler.h"

#include "shared/libcxxutil/event_loop/idle_notifier.h"
#include "shared/logging/halyx_log.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"

IdleConnRetryHandler::IdleConnRetryHandler(STPSpecClass* connection, int limit_ms, int wait_ms)
    : TimeoutSTPRetryHandler(connection ? connection->getTransport() : nullptr, limit_ms),
      wait_ms_(wait_ms),
      connection_(connection) {}

bool IdleConnRetryHandler::retryOp() {
  if (connection_ && connection_->isDisconnected()) {
    halyx_log_string("retryOp", "bool IdleConnRetryHandler::retryOp(): Connection down");
    return false;
  }
  return STPRetryHandler::retryOp();
}

void IdleConnRetryHandler::waitStep() {
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->iterateInWait(wait_ms_);
}
