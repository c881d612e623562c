#include "shared/stp_transport/transport/stp_transport.h"

#include <algorithm>

#include "shared/core/ref.h"
#include "shared/core/scope_guard.h"
#include "shared/stp_transport/transport/framing.h"
#include "shared/stp_transport/transport/socket_errors.h"

namespace {

// With more than this pending, enqueueing makes a write pass of its own.
constexpr int kEagerWriteThreshold = 64 * 1024;

constexpr int kMaxBytesPerSend = 1024 * 1024;

}  // namespace

STPMessage* STPTransport::newMessage(int sender_rn, int receiver_rn, int type, int id, int flags) {
  const STPCallContext& context = contextForNewMessage();
  return new STPMessage(sender_rn, receiver_rn, type, id, 0, flags, context.chainId(), context.depth + 1);
}

STPMessage* STPTransport::newBinaryMessage(int sender_rn, int receiver_rn, int type, int id, int flags) {
  return newMessage(sender_rn, receiver_rn, type, id, flags);
}

STPMessage* STPTransport::newReply(int sender_rn, int receiver_rn, int reply_to, int flags) {
  return makeReply(sender_rn, receiver_rn, reply_to, flags);
}

STPMessage* STPTransport::makeReply(int sender_rn, int receiver_rn, int reply_to, int flags) {
  const STPCallContext& context = currentContext();
  return new STPMessage(sender_rn, receiver_rn, STPType::kReply, kNoMessageId, reply_to, flags, context.chainId(),
                        context.depth);
}

int STPTransport::enqueueMessage(STPMessage* message) {
  if (message->header.type == STPType::kInvalid) {
    error_ = {"[enqueueMessage]: invalid message header", STPError::kMisuse};
    return 0;
  }
  // Bytes left in the buffer would go out on the next connection. What ended this one stays the error.
  if (!connected_) {
    if (!error_.failed()) error_ = {"[enqueueMessage]: not connected", STPError::kConnectionClosed};
    return 0;
  }

  const int sequence = sequenceAfter(last_sequence_);
  message->finalize(sequence);
  STPFrame frame;
  const char* packet = message->getPacket(&frame.header_length, &frame.body_length);
  if (!appendOutput(packet, frame.header_length + frame.body_length)) {
    error_ = {"[enqueueMessage]: write buffer is full", STPError::kConnectionError};
    return 0;
  }
  last_sequence_ = sequence;
  enqueued_ = true;
  last_type_ = message->header.type;
  last_id_ = message->header.id;

  if (hasUnsentOutput() && write_buffer_.length > kEagerWriteThreshold) handleWrite(nullptr);
  return sequence;
}

// `length` includes the packet's padding.
bool STPTransport::appendOutput(const char* packet, int length) {
  const int64_t pending = write_buffer_.length;
  return write_buffer_.append(packet, length, pending + std::max<int64_t>(pending, length));
}

int STPTransport::sendWithWritePasses(STPMessage* message, int passes, STPError* out) {
  const Ref alive(this);
  error_ = {};
  const int sequence = enqueueMessage(message);
  if (!notifyPeer()) {
    const ScopedValue writing(send_waits_, send_waits_ + 1);
    for (int pass = 0; pass < passes && !error_.failed(); ++pass) {
      handleWrite(nullptr);
      if (!hasUnsentOutput()) break;
    }
  }
  error_.copyTo(out);
  forgetNestedFailure();
  return sequence;
}

void STPTransport::handleWrite(STPError* out) {
  if (hasUnsentOutput()) writeToSocket();
  if (write_buffer_.length < kBackPressureLimit) releaseBlockedSources();
  error_.copyTo(out);
}

void STPTransport::writeToSocket() {
  const int sent =
      platform::sendBytes(socket_, write_buffer_.begin(), std::min(write_buffer_.length, kMaxBytesPerSend));
  if (sent > 0) {
    error_ = {};
    write_buffer_.consume(sent);
    if (write_buffer_.length == 0) write_buffer_.rewind();
  } else if (sent == 0) {
    dropConnection({"[handleWrite]: peer has closed connection", STPError::kConnectionClosed});
  } else if (const int error = platform::lastSocketError(); error != platform::kSocketWouldBlock) {
    dropConnection({writeFailureText(error), STPError::kConnectionError});
  }
}

bool STPTransport::getLastSent(int* type, int* id) const {
  if (type) *type = last_type_;
  if (id) *id = last_id_;
  return enqueued_;
}
