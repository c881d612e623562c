#include "shared/stp_transport/transport/stp_retry_handler.h"

#include "shared/logging/halyx_log.h"
#include "shared/stp_transport/transport/stp_transport.h"

namespace {

constexpr char kLogCategory[] = "retryOp";
constexpr int kSleepMs = 50;

}  // namespace

bool STPRetryHandler::retryOp() {
  if (!RetryHandler::retryOp()) return false;
  if (!transport_ || transport_->isDead()) {
    halyx_log_string(kLogCategory, "bool STPRetryHandler::retryOp(): Transport dead");
    return false;
  }
  const STPError* error = transport_->getError();
  if (error->failed()) {
    halyx_log_printf(kLogCategory, "bool STPRetryHandler::retryOp(): Transport error: %s", error->message);
    return false;
  }
  return true;
}

void STPRetryHandler::waitStep() {
  if (transport_) {
    transport_->serviceOnce(STPTransport::kWaitStepMs, nullptr);
  } else {
    static_cast<void>(platform::selectSockets({}, kSleepMs));
  }
}

// The limit is set directly: in the constructor's encoding, 0 ms would read as a million retry units.
TimeoutSTPRetryHandler::TimeoutSTPRetryHandler(STPTransport* transport, int ms) : STPRetryHandler(transport) {
  setLimit(ms);
}
