#include "shared/stp_transport/transport/stp_transport.h"

#include <vector>

#include "shared/core/ref.h"
#include "shared/core/scope_guard.h"
#include "shared/libcxxutil/event_loop/select_set.h"
#include "shared/stp_transport/transport/retry_loop.h"

// Whatever can run a listener holds a reference on the transport, since the listener may drop the last other one.

namespace {

void openExchange(const STPHeader& request) {
  STPTransport::incMessageDepth();
  STPTransport::pushContext(request.call_chain_id, request.depth, request.flags);
}

void closeExchange() {
  STPTransport::decMessageDepth();
  STPTransport::popContext();
}

int writeInterestOf(const STPTransport& transport) { return transport.hasOutput() ? platform::kWritable : 0; }

bool isSelectFailure(int result) { return result < 0 && platform::lastSocketError() != platform::kSocketInterrupted; }

// The first error of a pass over several transports, which reaches `out` (which may be null) at the end.
class FirstError {
 public:
  explicit FirstError(STPError* out) : out_(out) {}
  FirstError(const FirstError&) = delete;
  FirstError& operator=(const FirstError&) = delete;
  FirstError(FirstError&&) = delete;
  FirstError& operator=(FirstError&&) = delete;
  ~FirstError() { error_.copyTo(out_); }

  void note(const STPError& error) {
    if (!error_.failed()) error_ = error;
  }

 private:
  STPError* out_ = nullptr;
  STPError error_;
};

// Parses the packets that the transports hold already; when there were any, the wait that follows does not block.
// False when one of them is neither connected nor listening, which ends the pass.
bool parseBufferedPackets(const std::vector<Ref<STPTransport>>& members, int* ms, FirstError* first) {
  for (const Ref<STPTransport>& transport : members) {
    if (transport->isDead()) {
      first->note({"[serviceFirst]: not bound and not listening.", STPError::kConnectionError});
      return false;
    }
    if (!transport->hasBufferedWork()) continue;
    transport->parsePackets(nullptr);
    first->note(*transport->getError());
    *ms = 0;
  }
  return true;
}

// Waits up to `ms` until a socket of the live transports is ready for what it wants. False when the wait failed.
bool selectSockets(const std::vector<Ref<STPTransport>>& members, int ms, gen_selectset* sockets, FirstError* first) {
  for (const Ref<STPTransport>& transport : members) {
    if (transport->isDead()) continue;
    const int interest = writeInterestOf(*transport) | (transport->wantsRead() ? platform::kReadable : 0);
    gen_select_add(transport->getFD(), sockets, interest);
  }
  const gen_timeval timeout = gen_timeval::fromMs(ms);
  if (!isSelectFailure(gen_select(sockets, &timeout))) return true;
  first->note({"[serviceFirst]: select error", STPError::kConnectionError});
  return false;
}

}  // namespace

void STPTransport::waitStep(RetryHandler* rh) { rh ? rh->waitStep() : serviceOnce(kWaitStepMs, nullptr); }

int STPTransport::sendMessage(STPMessage* message, RetryHandler* rh, STPError* out) {
  const Ref alive(this);
  // What ended a connection still fails a send; an earlier time-out on a live one does not.
  if (connected_) error_ = {};

  int sequence = enqueueMessage(message);
  if (sequence != 0) {
    openExchange(message->header);
    if (!notifyPeer()) {
      flush(rh);
      if (error_.failed()) sequence = 0;
    }
    if (sequence == 0 || (message->header.flags & STPFlag::kNoReply)) closeExchange();
  }
  error_.copyTo(out);
  forgetNestedFailure();
  return sequence;
}

void STPTransport::flush(RetryHandler* rh) {
  const ScopedValue writing(send_waits_, send_waits_ + 1);
  const int connection = connection_number_;
  handleWrite(nullptr);
  if (error_.failed() || !hasUnsentOutput()) return;

  {
    const RetryLoop loop(rh);
    do {
      waitStep(rh);
    } while (!error_.failed() && connection_number_ == connection && hasUnsentOutput() && loop.mayGoOn());
  }
  if (error_.failed()) return;
  if (hasUnsentOutput() && connection_number_ == connection) {
    error_ = {"[sendMessage]: reached timeout while waiting to send message", STPError::kTimeout};
  } else if (!connected_ || connection_number_ != connection) {
    error_ = {"[sendMessage]: connection closed while waiting to send message", STPError::kConnectionClosed};
  }
}

STPReceivedMessage* STPTransport::awaitResponse(int sequence, RetryHandler* rh, RetryCondition* condition,
                                                STPError* out) {
  const Ref alive(this);
  error_ = {};
  // The call's connection. On another, the same sequence is another call.
  const int connection = connection_number_;
  Packet reply(takeReply(sequence));
  if (!reply) reply = waitForReply(sequence, rh, condition);
  if (!reply && connection_number_ == connection) abandon(sequence);
  if (!reply && !error_.failed()) {
    if (isDead() || connection_number_ != connection) {
      error_ = {"[awaitResponse]: connection closed while waiting to receive response", STPError::kConnectionClosed};
    } else {
      error_ = {"[awaitResponse]: reached timeout while waiting to receive response", STPError::kTimeout};
    }
  }
  closeExchange();
  error_.copyTo(out);
  forgetNestedFailure();
  return reply.release();
}

// Nobody would take the reply, and while it was queued it would hold back the sender's requests.
void STPTransport::abandon(int sequence) {
  const Packet arrived(takeReply(sequence));
  if (!arrived && connected_) abandoned_sequences_.insert(sequence);
}

// A wait ends on the transport's error, so the wait around a nested exchange would take that one's failure for its own.
void STPTransport::forgetNestedFailure() {
  if (isNested() && connected_) error_ = {};
}

STPTransport::Packet STPTransport::waitForReply(int sequence, RetryHandler* rh, RetryCondition* condition) {
  const bool exclusive = currentContext().flags & STPFlag::kExclusiveWait;
  const ScopedValue counted(exclusive_waits_, exclusive_waits_ + (exclusive ? 1 : 0));
  const int connection = connection_number_;
  awaited_sequences_.insert(sequence);
  const ScopeGuard no_longer_awaited([&] {
    if (connection_number_ == connection) awaited_sequences_.erase(sequence);
  });

  const RetryLoop loop(rh, condition);
  do {
    waitStep(rh);
    if (error_.failed() || connection_number_ != connection) break;
    if (Packet reply{takeReply(sequence)}) return reply;
  } while (!isDead() && loop.mayGoOn());
  return nullptr;
}

void STPTransport::sendSync(int sender_rn, int receiver_rn) {
  const std::unique_ptr<STPMessage> sync(newMessage(sender_rn, receiver_rn, STPType::kSync, 0, 0));
  enqueueMessage(sync.get());
}

bool STPTransport::takeSync(int sender_rn, int receiver_rn) {
  return sync_records_.removeFirst({sender_rn, receiver_rn});
}

void STPTransport::awaitSync(int sender_rn, int receiver_rn, RetryHandler* rh, STPError* out) {
  const Ref alive(this);
  error_ = {};
  sendSync(sender_rn, receiver_rn);

  const RetryLoop loop(rh);
  bool answered = false;
  while (!error_.failed() && (hasUnsentOutput() || !answered)) {
    if (!loop.mayGoOn()) {
      error_ = {"[awaitSync]: reached timeout while waiting to receive sync packet", STPError::kTimeout};
      break;
    }
    waitStep(rh);
    answered = answered || takeSync(receiver_rn, sender_rn);
  }
  error_.copyTo(out);
  forgetNestedFailure();
}

void STPTransport::serviceOnce(int ms, STPError* out) {
  const Ref alive(this);
  error_ = {};
  if (isDead()) {
    error_ = {"[serviceOnce]: not bound and not listening.", STPError::kConnectionError};
  } else if (direct_) {
    handleRead(nullptr);
  } else {
    serviceSocket(ms);
  }
  error_.copyTo(out);
}

void STPTransport::serviceSocket(int ms) {
  if (hasBufferedWork()) {
    parsePackets(nullptr);
    if (isDead()) return;
    ms = 0;
  }
  platform::SocketInterest interest = {.socket = getFD(), .wanted = platform::kReadable | writeInterestOf(*this)};
  if (isSelectFailure(platform::selectSockets({&interest, 1}, ms))) {
    dropConnection({"[serviceOnce]: select error, closing connection", STPError::kConnectionError});
  } else {
    serviceReady(interest.ready);
  }
}

void STPTransport::serviceReady(int readiness) {
  if (readiness & platform::kWritable) handleWrite(nullptr);
  // A read pass would wipe out the error of a write that has ended the connection.
  if ((readiness & platform::kReadable) && !isDead()) handleRead(nullptr);
}

void STPTransport::serviceFirst(int ms, const UTSplaySet<STPTransport*>& transports, STPError* out) {
  // Listeners may change the caller's set, and may come here again.
  const std::vector<Ref<STPTransport>> members(transports.begin(), transports.end());
  FirstError first(out);
  if (!parseBufferedPackets(members, &ms, &first)) return;
  gen_selectset sockets;
  if (!selectSockets(members, ms, &sockets, &first)) return;
  for (const Ref<STPTransport>& transport : members) {
    const int readiness = gen_select_isset(transport->getFD(), &sockets, platform::kReadable | platform::kWritable);
    if (readiness == 0) continue;
    transport->serviceReady(readiness);
    first.note(transport->error_);
  }
}
