#include "shared/stp_transport/transport/stp_transport.h"

void STPTransport::exportWriteBuffer(int** start, int** length, int** capacity, char*** data) {
  *start = &write_buffer_.start;
  *length = &write_buffer_.length;
  *capacity = &write_buffer_.capacity;
  *data = &write_buffer_.data;
}

bool STPTransport::getNotifyCallback(STPNotifyCallback* callback, int* id) {
  const bool registered = findById(id_) == this;
  *callback = registered ? directNotify : nullptr;
  *id = registered ? id_ : 0;
  return registered;
}

void STPTransport::attachSharedBuffers(bool /*client_side*/, int* peer_start, int* peer_length, int* peer_capacity,
                                       char** peer_data, STPNotifyCallback peer_callback, int peer_id) {
  peer_ = {peer_start, peer_length, peer_capacity, peer_data, peer_callback, peer_id};
  direct_ = true;
  connected_ = true;
  ++connection_number_;
}

bool STPTransport::attachSharedBuffers(STPTransport* transport, bool client_side, int* peer_start, int* peer_length,
                                       int* peer_capacity, char** peer_data, STPNotifyCallback peer_callback,
                                       int peer_id) {
  if (!transport) return false;
  transport->attachSharedBuffers(client_side, peer_start, peer_length, peer_capacity, peer_data, peer_callback,
                                 peer_id);
  return true;
}

bool STPTransport::makeDirectPair(STPTransport** first, STPTransport** second) {
  if (!first || !second) return false;
  *first = new STPTransport(kDefaultBufferSize);
  *second = new STPTransport(kDefaultBufferSize);
  return joinDirectPair(*first, *second);
}

bool STPTransport::joinDirectPair(STPTransport* a, STPTransport* b) {
  if (!a || !b) return false;
  const auto attach = [](STPTransport* reader, STPStreamBuffer& buffer) {
    reader->attachSharedBuffers(false, &buffer.start, &buffer.length, &buffer.capacity, &buffer.data, nullptr, 0);
  };
  attach(a, b->write_buffer_);
  attach(b, a->write_buffer_);
  return true;
}

// False when there is no direct peer to call. After a disconnect the peer may be gone.
bool STPTransport::notifyPeer() {
  if (!connected_ || !peer_.notify) return false;
  peer_.notify(peer_.id);
  return true;
}

void STPTransport::directNotify(int id) {
  if (STPTransport* transport = findById(id)) transport->handleRead(nullptr);
}

void STPTransport::copyFromPeer() {
  const int count = *peer_.length;
  if (count == 0) return;
  const int64_t grown_capacity = count + 2 * int64_t{read_buffer_.length} + read_buffer_.initialSize();
  const bool copied =
      count > 0 && *peer_.start >= 0 && read_buffer_.append(*peer_.data + *peer_.start, count, grown_capacity);
  *peer_.length = 0;
  *peer_.start = 0;
  incomplete_packet_ = false;
  if (!copied) rejectPacket();
}
