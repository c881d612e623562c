#include "shared/stp_transport/messages/stp_message.h"

#include <algorithm>
#include <cstring>

#include "shared/stp_transport/messages/text_writer.h"
#include "shared/text/ascii.h"

namespace {

constexpr int kInitialCapacity = 108;

bool hasLowWordFirst(const STPHeader& header) { return (header.flags & STPFlag::kLowWordFirst) != 0; }

}  // namespace

STPMessage::STPMessage(int sender_rn, int receiver_rn, int type, int id, int reply_to, int flags, int call_chain_id,
                       int depth)
    : storage(kInitialCapacity),
      header{.header_length = STPHeader::kLength,
             .sender_rn = sender_rn,
             .receiver_rn = receiver_rn,
             .reply_to = reply_to,
             .type = type,
             .id = id,
             .flags = flags,
             .call_chain_id = call_chain_id,
             .depth = depth} {
  storage.commit(storage.data() + STPHeader::kLength);
  storage.lowWordFirst = hasLowWordFirst(header);
}

STPMessage::STPMessage(const char* first_word) : STPMessage(0, 0, STPType::kInvalid, 0, 0, 0, 0, 0) {
  if (!viewOf(first_word).empty()) stp_ascii_put_word(this, first_word);
  *storage.reserve(1) = '\0';
}

STPMessage::STPMessage(const void* bytes, int header_length, int body_length) {
  const int64_t length = int64_t{header_length} + body_length;
  char* copy = storage.reserve(length + 1);
  std::memcpy(copy, bytes, length);
  copy[length] = '\0';
  storage.commit(copy + length);
  storage.seekRead(header_length);

  std::memcpy(static_cast<void*>(&header), copy, std::min(header_length, STPHeader::kLength));
  header.header_length = header_length;
  header.body_length = body_length;
  storage.lowWordFirst = hasLowWordFirst(header);
}

void STPMessage::finalize(int sequence) {
  header.sequence = sequence;
  storage.putInt32(0);
  writeHeader();
}

void STPMessage::writeHeader() {
  header.header_length = STPHeader::kLength;
  header.body_length = storage.writePos() - STPHeader::kLength;
  std::memcpy(storage.data(), &header, sizeof header);
  storage.lowWordFirst = hasLowWordFirst(header);
}

const char* STPMessage::getPacket(int* header_length, int* body_length) const {
  *header_length = header.header_length;
  *body_length = header.body_length;
  return storage.data();
}

STPReceivedMessage::STPReceivedMessage(const void* bytes, int header_length, int body_length)
    : STPMessage(bytes, header_length, body_length) {
  startReading(header_length, body_length);
}

STPReceivedMessage::STPReceivedMessage(const char* text)
    : STPMessage(viewOf(text).data(), 0, static_cast<int>(viewOf(text).size())) {
  const int length = header.body_length;
  header = {};
  storage.putInt32(0);
  startReading(0, length);
}

void STPReceivedMessage::startReading(int header_length, int body_length) {
  body_start_ = storage.data() + header_length;
  body_end_ = body_start_ + body_length;
  in_order_offset = header_length;
  window_end = header_length + body_length;
  next_field = body_start_;
}
