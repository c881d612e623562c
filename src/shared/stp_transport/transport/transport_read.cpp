#include "shared/stp_transport/transport/stp_transport.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "shared/core/ref.h"
#include "shared/stp_transport/transport/framing.h"
#include "shared/stp_transport/transport/socket_errors.h"
#include "shared/switches/gen_switch.h"

// Keeps a transport alive through a parse pass whose listener drops the last other reference.
GEN_SWITCH(RefTransportForDeliver, true);

namespace {

// A read pass wants more than this free in the read buffer.
constexpr int kMinReadRoom = 1024;

// Fewer unparsed bytes than this are not worth a pass of their own.
constexpr int kMinBufferedWork = 40;

// A peer need not keep the stream aligned for us.
template <typename T>
T loadAt(const char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

void STPTransport::handleRead(STPError* out) {
  error_ = {};
  if (listening_) {
    client_pending_ = true;
  } else if (connected_) {
    {
      const auto pass = runPass();
      // The buffer grows with the bytes that have come, never with what a header announces.
      if (read_buffer_.room() <= kMinReadRoom) {
        read_buffer_.reallocate(2 * int64_t{read_buffer_.length} + read_buffer_.initialSize());
      }
      direct_ ? copyFromPeer() : readFromSocket();
      if (!connected_) return error_.copyTo(out);
    }
    return parsePackets(out);  // which may be the end of this transport
  }
  error_.copyTo(out);
}

void STPTransport::readFromSocket() {
  const int received = platform::receiveBytes(socket_, read_buffer_.end(), read_buffer_.room());
  if (received > 0) {
    read_buffer_.length += received;
    incomplete_packet_ = false;
  } else if (received == 0) {
    dropConnection({"[handleRead]: peer has closed connection", STPError::kConnectionClosed});
  } else if (platform::lastSocketError() != platform::kSocketWouldBlock) {
    dropConnection({readErrorText(), STPError::kConnectionError});
  }
}

const char* STPTransport::readErrorText() { return readFailureText(platform::lastSocketError()); }

void STPTransport::parsePackets(STPError* out) {
  const Ref alive(gen_switch_get(&RefTransportForDeliver) ? this : nullptr);
  const auto pass = runPass();
  offerDelayed();
  parseReadBuffer();
  if (read_buffer_.length == 0) {
    read_buffer_.rewind();
    incomplete_packet_ = false;
  }
  error_.copyTo(out);
}

// A listener may run further passes, so each packet leaves the buffer before it is dispatched.
void STPTransport::parseReadBuffer() {
  while (read_buffer_.length > 0 && !incomplete_packet_) {
    incomplete_packet_ = read_buffer_.length < int{sizeof(STPFrame)};
    if (incomplete_packet_) return;

    const char* bytes = read_buffer_.begin();
    const auto frame = loadAt<STPFrame>(bytes);
    if (!frame.isValid()) return rejectPacket();
    incomplete_packet_ = read_buffer_.length < frame.paddedLength();
    if (incomplete_packet_) return;

    const auto receiver_rn = loadAt<int32_t>(bytes + offsetof(STPHeader, receiver_rn));
    if (STPTransport* target = forward_hook_ ? forward_hook_->forwardTarget(receiver_rn) : nullptr) {
      forwardPacket(target, frame.header_length, frame.body_length);
    } else {
      read_buffer_.consume(static_cast<int>(frame.paddedLength()));
      route(std::make_unique<STPReceivedMessage>(bytes, frame.header_length, frame.body_length));
    }
  }
}

void STPTransport::rejectPacket() {
  dropConnection({"[handleRead]: remote host sent invalid packet", STPError::kConnectionError});
}

bool STPTransport::hasBufferedWork() const {
  if (isDead() || send_waits_ > 0) return false;
  return (read_buffer_.length >= kMinBufferedWork && !incomplete_packet_) || firstDeliverable();
}

bool STPTransport::wantsRead() const {
  if (direct_) return connected_ && *peer_.length != 0;
  // A direct target is drained by its peer, without the write pass that would release us.
  const auto is_backlogged = [](const STPTransport* target) {
    return target->write_buffer_.length >= kBackPressureLimit;
  };
  return !isDead() && std::none_of(_forwarding_blocked_by_set.begin(), _forwarding_blocked_by_set.end(), is_backlogged);
}

void STPTransport::forwardPacket(STPTransport* target, int header_length, int body_length) {
  const int length = static_cast<int>(STPFrame{header_length, body_length}.paddedLength());
  // Kept for a target whose connection is down, the packet would go out on its next one.
  if (!target->connected_) return read_buffer_.consume(length);
  if (!target->appendOutput(read_buffer_.begin(), length)) {
    return dropConnection({"[forwardPacket]: write buffer is full", STPError::kConnectionError});
  }
  read_buffer_.consume(length);
  if (target->write_buffer_.length > kBackPressureLimit) {
    _forwarding_blocked_by_set.insert(target);
    target->_forwarding_blocking_set.insert(this);
  }
}

void STPTransport::releaseBlockedSources() {
  for (STPTransport* source : _forwarding_blocking_set) source->_forwarding_blocked_by_set.erase(this);
  _forwarding_blocking_set.clear();
}

void STPTransport::leaveForwarding() {
  releaseBlockedSources();
  for (STPTransport* target : _forwarding_blocked_by_set) target->_forwarding_blocking_set.erase(this);
  _forwarding_blocked_by_set.clear();
}
