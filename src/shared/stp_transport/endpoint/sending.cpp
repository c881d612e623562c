// What every sender of an endpoint does before and after it sends.

#include "shared/core/fatal.h"
#include "shared/libcxxutil/event_loop/retry_handler.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/transport/stp_transport.h"

namespace {

bool isLogged(const STPMessageTableEntry& row) { return (row.flags & STPRowFlag::kNotLogged) == 0; }

}  // namespace

STPError STPSpecClass::whyNotSendable(const STPMessageTableEntry& row) const {
  if (!transport_) return kNoTransport;
  if (!negotiated_) return {"Attempted send before negotiation is complete.", STPError::kMisuse};
  if (!send_up_ || ((row.flags & STPRowFlag::kExpectsReply) && !receive_up_)) {
    return {"[send]: virtual connection is down", STPError::kConnectionError};
  }
  if (transport_->isDead()) return {"[send]: physical connection is down", STPError::kConnectionClosed};
  if (row.id == kNoMessageId && !(peer_flags_ & STPInterface::kAcceptsUnlisted)) {
    return {"[send]: sending a message the other side does not support", STPError::kUnsupportedMessage};
  }
  return {};
}

bool STPSpecClass::sendBegin(STPMessageTableEntry* row, bool synchronous, RetryHandler** pRt, RetryCondition* cond,
                             STPError* err) {
  STPLog* log = isLogged(*row) ? sendLog() : nullptr;
  if (const STPError refusal = whyNotSendable(*row); refusal.failed()) {
    refusal.copyTo(err);
    logLine(log, "SEND FAILED: %s (%s)\n", row->name, refusal.message);
    return false;
  }
  if (log) {
    log->logStart(this, true);
    log->append("SEND: ");
    log->append(row->name);
    log->append(": ");
  }
  logActivity(true);

  if (pRt && !*pRt) {
    *pRt = getRetryHandler();
    GEN_ASSERT_TEXT(*pRt != nullptr, "*pRt != NULL");
  }
  if (!synchronous) return true;

  if (cond) {
    GEN_ASSERT_TEXT(pRt && *pRt, "(pRt != NULL) && (*pRt != NULL)");
    // NOLINTNEXTLINE(clang-analyzer-core.*): the assertion has exited
    (*pRt)->installCondition(cond);
  }
  ++call_depth_;
  return true;
}

bool STPSpecClass::sendEnd(STPMessageTableEntry* row, bool synchronous, RetryHandler* rt, RetryCondition* cond,
                           int sent) {
  if (sent == 0 && isLogged(*row)) logLine(sendLog(), "\tFAILED TO SEND: %s, transport indicates error", row->name);
  if (synchronous) {
    --call_depth_;
    if (cond) rt->uninstallCondition(cond);
  }
  return sent != 0;
}
