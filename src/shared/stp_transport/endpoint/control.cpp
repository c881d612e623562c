// CTL_MID_INTERFACE and CTL_MID_SYNC, and what all control messages share.

#include "shared/core/messages.h"
#include "shared/libcxxutil/event_loop/retry_handler.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"
#include "shared/stp_transport/transport/stp_transport.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"

std::unique_ptr<STPMessage> STPSpecClass::newControlMessage(STPControlId id, int flags) const {
  return std::unique_ptr<STPMessage>(transport_->newMessage(local_rn_, remote_rn_, STPType::kControl, id, flags));
}

// Services the connection until a handler has set `done`.
bool STPSpecClass::waitUntil(const bool& done, RetryHandler* rt, STPError* err) {
  const Ref transport = transport_;
  const auto nested = nestedCall();
  if (rt) {
    rt->start();
    while (!done && rt->retryOp()) rt->waitStep();
    rt->finish();
    if (!done) STPError{"awaitNegotiate: timed out waiting for reply.", STPError::kTimeout}.copyTo(err);
    return done;
  }
  while (!done) {
    transport->serviceOnce(STPTransport::kWaitStepMs, err);
    if (transport->getError()->failed()) return false;
  }
  return true;
}

void STPSpecClass::requestInterface(RetryHandler* rt, STPError* err) {
  if (!transport_) return kNoTransport.copyTo(err);

  const Ref self(this);
  const Ref transport = transport_;
  const auto nested = nestedCall();
  const int sequence =
      transport->sendMessage(newControlMessage(CTL_MID_INTERFACE, STPFlag::kWantsReply).get(), rt, err);
  if (sequence == 0) return;

  const std::unique_ptr<STPReceivedMessage> reply(transport->awaitResponse(sequence, rt, nullptr, err));
  if (reply) takeFormats(reply.get());
}

void STPSpecClass::takeFormats(STPReceivedMessage* reply) {
  stp_ascii_for_each_struct(reply, "msgs", [&] {
    SendRow* row = sendRowNamed(stp_ascii_get_word(reply, "name"));
    int length = 0;
    const char* format = stp_ascii_get_raw_string(reply, "fmt", &length);
    if (!row) return;

    row->peer_format.reset(gen_strndup(format, length));
    row->entry.format = row->peer_format.get();
  });
  interface_received_ = true;
}

void STPSpecClass::replyInterface(STPReceivedMessage* /*msg*/, STPMessage* reply) {
  logLine(receiveLog(), "RECV: %s: localRN: 0x%x, remoteRN: 0x%x. Got CTL_MID_INTERFACE\n", groupNameForLog(),
          local_rn_, remote_rn_);
  if (!reply) return;

  stp_ascii_put_array_begin(reply, "msgs", getReceiveCount());
  for (const STPMessageTableEntry& row : interface_.receive_table) {
    stp_ascii_put_elem_struct_begin(reply);
    stp_ascii_put_name(reply, "name", row.name);
    stp_ascii_put_raw_string(reply, "fmt", row.format);
    stp_ascii_put_struct_end(reply);
  }
  stp_ascii_put_array_end(reply);
  logFormats();
}

void STPSpecClass::logFormats() {
  STPLog* log = sendLog();
  if (!log) return;

  log->logStart(this, true);
  log->append("SEND: msgs:");
  log->printf("(%d)[", getReceiveCount());
  for (const STPMessageTableEntry& row : interface_.receive_table) {
    log->printf("{ name:%s fmt:\"%s\"  } ", row.name, viewOf(row.format).data());
  }
  log->append(" ] ");
  log->logEnd(this, true);
}

void STPSpecClass::synchronize(RetryHandler* rt, STPError* err) {
  const Ref self(this);
  STPMessageTableEntry row = {"__synchronize", "", CTL_MID_SYNC, STPRowFlag::kOneWay | STPRowFlag::kNotLogged};
  if (!sendBegin(&row, false, nullptr, nullptr, err)) return;

  logLine(sendLog(), "SEND: %s localRN: 0x%x, remoteRN: 0x%x. Sending CTL_MID_SYNC\n", groupNameForLog(), local_rn_,
          remote_rn_);
  transport_->enqueueMessage(newControlMessage(CTL_MID_SYNC, STPFlag::kNoReply).get());
  sendEnd(&row, false, nullptr, nullptr, -1);

  if (waitUntil(sync_pending_, rt, err)) sync_pending_ = false;
}

void STPSpecClass::receiveSync() {
  logLine(receiveLog(), "RECV: %s: localRN 0x%x, remoteRN: 0x%x. Got CTL_MID_SYNC\n", groupNameForLog(), local_rn_,
          remote_rn_);
  if (sync_pending_) {
    constexpr const char* kWarning = "Received synchronize when we already have a pending unhandled synchronize.\n";
    gen_warning("%s", kWarning);
    logLine(receiveLog(), "WARNING: %s", kWarning);
  }
  sync_pending_ = true;
}
