// From a received packet to the call of a handler, and on to its reply.

#include <memory>

#include "shared/core/messages.h"
#include "shared/logging/halyx_log.h"
#include "shared/stp_transport/endpoint/foreground.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"
#include "shared/stp_transport/transport/stp_transport.h"

namespace {

// Control messages below this id must reach an endpoint that waits for them, however deeply it is nested.
constexpr int kFirstRestrictedControlId = 9;

constexpr int kReplyWritePasses = 2;

// The flags that the receiver adds to a packet for the transport's delivery rule.
int deliveryFlags(int type, int id, const STPMessageTableEntry* row) {
  if (type == STPType::kControl) {
    return id < kFirstRestrictedControlId ? STPFlag::kAlwaysDeliverable : STPFlag::kRestricted;
  }
  int flags = 0;
  if (row && (row->flags & STPRowFlag::kRestricted)) flags |= STPFlag::kRestricted;
  if (row && (row->flags & STPRowFlag::kAlwaysDeliverable)) flags |= STPFlag::kAlwaysDeliverable;
  return flags;
}

// While this lives, all that is sent belongs to the call chain of a request.
auto joinCallChain(const STPHeader& request) {
  STPTransport::incMessageDepth();
  STPTransport::pushContext(request.call_chain_id, request.depth, request.flags);
  return ScopeGuard([] {
    STPTransport::popContext();
    STPTransport::decMessageDepth();
  });
}

}  // namespace

bool STPSpecClass::deliver(STPReceivedMessage* msg, int type, int id) {
  const Ref self(this);
  if (id == kNoMessageId && (type == STPType::kCommand || type == STPType::kText)) {
    int length = 0;
    const char* name = stp_ascii_peek_word(msg, &length);
    id = msg->header.id = msgIdByName(name, length);
  }
  const STPMessageTableEntry* row = type == STPType::kControl ? nullptr : receiveRow(id);
  msg->header.flags |= deliveryFlags(type, id, row);

  if (!transport_->canDeliver(msg)) {
    delay(msg, row);
    return false;
  }
  if (!receive_up_) note("Note: Delivering when receiving is down: %s (%d,%d)", msg, row);
  handleAndReply(msg, type, id, row);
  if (msg->delayed && delayed_count_ > 0) finishDelayed(msg, row);
  return true;
}

void STPSpecClass::handleAndReply(STPReceivedMessage* msg, int type, int id, const STPMessageTableEntry* row) {
  // The reply goes back the way the request came, even if the handler detaches this endpoint.
  const Ref transport = transport_;
  const int connection = transport->getConnectionNumber();
  const auto chain = joinCallChain(msg->header);

  std::unique_ptr<STPMessage> reply;
  if (msg->header.flags & STPFlag::kWantsReply) {
    reply.reset(transport->newReply(local_rn_, remote_rn_, msg->header.sequence, 0));
  }
  if (row && (row->flags & STPRowFlag::kForeground)) stp_set_foreground();
  callHandler(msg, reply.get(), type, id);

  // The handler may have ended the connection, and made another, whose peer knows nothing of the request.
  const bool same_connection = transport->isConnected() && transport->getConnectionNumber() == connection;
  if (reply && send_up_ && same_connection) {
    logActivity(true);
    transport->sendWithWritePasses(reply.get(), kReplyWritePasses, nullptr);
  }
}

void STPSpecClass::callHandler(STPReceivedMessage* msg, STPMessage* reply, int type, int id) {
  const auto nested = nestedCall();
  switch (type) {
    case STPType::kControl: handleControl(msg, reply, id); break;
    case STPType::kCommand: {
      const auto action = static_cast<int>(stp_ascii_get_u32(msg, "__action"));
      enterHandler();
      const uint8_t result = handleCommandMessage(msg, reply, id, action);
      leaveHandler();
      if (reply) stp_ascii_put_u32(reply, "__ret", result);
      break;
    }
    case STPType::kText:
    case STPType::kBinary:
      enterHandler();
      logActivity(false);
      if (type == STPType::kText) {
        handleAsciiMessage(msg, reply, id);
      } else {
        handleBinaryMessage(msg, reply, id);
      }
      leaveHandler();
      break;
    default: gen_warning("Unknown STP message type received");
  }
}

void STPSpecClass::handleControl(STPReceivedMessage* msg, STPMessage* reply, int id) {
  if (id < CTL_MID_NEGOTIATE || id > CTL_MID_SYNC) return;
  logActivity(false);
  switch (id) {
    case CTL_MID_NEGOTIATE: return receiveNegotiate(msg);
    case CTL_MID_INTERFACE: return replyInterface(msg, reply);
    case CTL_MID_SYNC: return receiveSync();
  }
}

void STPSpecClass::handleAsciiMessage(STPReceivedMessage* /*msg*/, STPMessage* /*reply*/, int /*id*/) {
  gen_warning("unexpected stp ascii message");
}

void STPSpecClass::handleBinaryMessage(STPReceivedMessage* /*msg*/, STPMessage* /*reply*/, int /*id*/) {
  gen_warning("unexpected stp binary message");
}

uint8_t STPSpecClass::handleCommandMessage(STPReceivedMessage* /*msg*/, STPMessage* /*reply*/, int /*id*/,
                                           int /*action*/) {
  gen_warning("unexpected stp command message");
  return 0;
}

void STPSpecClass::delay(STPReceivedMessage* msg, const STPMessageTableEntry* row) {
  note("Note: Delaying delivery of %s (%d,%d)", msg, row);
  if (msg->delayed) return;  // it counts once, as it is delivered once
  msg->delayed = true;
  ++delayed_count_;
  if (!delayed_self_) delayed_self_ = Ref(this);
}

void STPSpecClass::finishDelayed(const STPReceivedMessage* msg, const STPMessageTableEntry* row) {
  note("Note: Delivered delayed message %s (%d,%d)", msg, row);
  if (--delayed_count_ > 0) return;

  // This delivery holds one reference, and the delayed packets held another.
  const bool abandoned = ref_count_ == 2;
  halyx_log_string(getLogName(),
                   abandoned ? "Note: Destroying STPSpecClass after delivering last delayed message on connection"
                             : "Note: Finished delivering all delayed messages on connection");
  delayed_self_.reset();
}

void STPSpecClass::forgetDelayed() {
  delayed_count_ = 0;
  delayed_self_.reset();
}

void STPSpecClass::note(const char* format, const STPReceivedMessage* msg, const STPMessageTableEntry* row) const {
  halyx_log_printf(getLogName(), format, row ? row->name : "N/A", msg->header.sequence, msg->header.call_chain_id);
}
