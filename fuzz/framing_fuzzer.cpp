// The input is one byte that gives the size of the pieces, then all that a peer sends on a connection. An endpoint
// negotiates on it, and serves requests with calls of its own, so packets also arrive inside nested waits.

#include <cstdlib>
#include <memory>
#include <string>

#include "shared/libcxxutil/event_loop/retry_handler.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"
#include "shared/stp_transport/transport/stp_transport.h"

namespace {

// Waiting means taking in the next piece of the input.
class Peer : public RetryHandler {
 public:
  // The transport is given pointers to these fields and sees each piece through them. length_
  // stands for both length and capacity, so the two change together.
  Peer(STPTransport* transport, std::string_view input, size_t piece_size)
      : transport_(transport), input_(input), piece_size_(piece_size) {
    transport->attachSharedBuffers(false, &start_, &length_, &length_, &data_, nullptr, 0);
  }

  // Once the input is used up, waits are told to stop, which ends even a call that no reply will
  // reach.
  bool retryOp() override { return !input_.empty(); }

  void waitStep() override {
    std::string piece(input_.substr(0, piece_size_));
    // The piece is taken off before handleRead, because a request handled there can wait too, and
    // its waitStep must get the next piece. data_ points into a local string and is good only
    // until this method returns.
    input_.remove_prefix(piece.size());
    data_ = piece.data();
    length_ = static_cast<int>(piece.size());
    transport_->handleRead(nullptr);
  }

 private:
  STPTransport* transport_ = nullptr;
  std::string_view input_;
  size_t piece_size_ = 0;
  int start_ = 0;
  int length_ = 0;
  char* data_ = nullptr;
};

enum RequestId { kCall, kDescribe, kRestricted, kSynchronize };

constexpr const char* kTags[] = {"a", "b"};
// The rows cover four kinds of delivery: reply expected, always deliverable, restricted and one
// way. The ids come back to handleAsciiMessage.
constexpr STPMessageTableEntry kRequests[] = {
    {"call", "", kCall, STPRowFlag::kExpectsReply},
    {"describe", "", kDescribe, STPRowFlag::kAlwaysDeliverable},
    {"restricted", "", kRestricted, STPRowFlag::kRestricted},
    {"synchronize", "", kSynchronize, STPRowFlag::kOneWay},
};
constexpr STPMessageTableEntry kCalls[] = {{"read", "", 0, STPRowFlag::kExpectsReply}, {"write", "", 1, 0}};

class Server : public STPSpecClass {
 public:
  Server() : STPSpecClass({"Fuzz", "server", "1", 0, kTags, kRequests, kCalls}) {}

 private:
  int defaultLocalRN() override { return 2; }
  int defaultRemoteRN() override { return 1; }

  void handleAsciiMessage(STPReceivedMessage* msg, STPMessage* reply, int id) override {
    stp_ascii_get_word_next(msg);
    const OwnedString text(stp_ascii_get_string(msg, "str"));
    // reply is null when none is wanted. The text is read and echoed before the nested exchanges
    // below, which take in further packets.
    if (reply) stp_ascii_put_string(reply, "str", text.get());
    if (id == kCall) call();
    if (id == kDescribe) requestInterface(getRetryHandler(), nullptr);
    if (id == kSynchronize) synchronize(getRetryHandler(), nullptr);
  }

  void call() {
    RetryHandler* rt = nullptr;
    if (!sendBegin(sendRow(0), true, &rt, nullptr, nullptr)) return;
    if (STPLog* log = sendLog()) log->logEnd(this, true);

    STPTransport* transport = getTransport();
    const std::unique_ptr<STPMessage> request(transport->newMessage(
        getLocalRN(), getRemoteRN(), STPType::kText, sendRow(0)->id, STPFlag::kWantsReply | STPFlag::kExclusiveWait));
    const int sequence = transport->sendMessage(request.get(), rt, nullptr);
    // The response belongs to the caller; deleting null, when none came, is harmless.
    if (sendEnd(sendRow(0), true, rt, nullptr, sequence))
      delete transport->awaitResponse(sequence, rt, nullptr, nullptr);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;

  STPLog log;
  const auto transport = Ref<STPTransport>::adopt(new STPTransport(2048));
  const auto server = Ref<Server>::adopt(new Server);
  // The added 1 gives pieces of 1 to 256 bytes. A size of 0 would take nothing from the input, and
  // the loop below would never end.
  auto* const peer = new Peer(transport.get(), {reinterpret_cast<const char*>(data + 1), size - 1}, data[0] + 1);
  server->setRetryHandler(peer);
  server->setLog(&log);
  server->setTransport(transport.get(), 0, 0, 0);

  server->negotiate(peer, nullptr);
  while (peer->retryOp()) peer->waitStep();
  // Parses what the last pieces left in the buffer, so that the checks below see a transport at
  // rest.
  transport->parsePackets(nullptr);

  // Every call has unwound, and every delayed packet has been delivered.
  if (STPTransport::isNested() || server->getCallDepth() != 0 || server->getRefCount() != 1) std::abort();
  return 0;
}
