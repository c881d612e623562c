#pragma once

#include <cstdint>

#include "shared/libcxxutil/containers/ut_byte_buf.h"
#include "shared/stp_transport/messages/stp_header.h"

// One packet, held whole in one buffer. An outgoing one is made by the transport, filled through text_writer.h or
// binary_body.h, enqueued once, and deleted by its creator.
class STPMessage {
 public:
  // An outgoing packet with an empty body.
  STPMessage(int sender_rn, int receiver_rn, int type, int id, int reply_to, int flags, int call_chain_id, int depth);

  // A packet with a blank header whose text body starts with `first_word` and a blank (nothing for null or "").
  explicit STPMessage(const char* first_word);

  // A copy of a packet whose two lengths have been checked. Header words that it lacks read as 0.
  STPMessage(const void* bytes, int header_length, int body_length);

  virtual ~STPMessage() = default;
  STPMessage(const STPMessage&) = delete;
  STPMessage& operator=(const STPMessage&) = delete;

  // Numbers the packet, closes the body with its padding and zero word, and writes the header.
  void finalize(int sequence);

  // Brings the two lengths up to date and writes the header in front of the body.
  void writeHeader();

  // The packet's first byte, and its two lengths as the header has them.
  const char* getPacket(int* header_length, int* body_length) const;

  UTByteBuf storage;
  STPHeader header;
  bool delayed = false;  // the receiving endpoint has put this packet off
};

// A packet that arrived, with the state of the readers of text_reader.h and binary_body.h.
class STPReceivedMessage : public STPMessage {
 public:
  STPReceivedMessage(const void* bytes, int header_length, int body_length);

  // A message without a header, through which any text can be read.
  explicit STPReceivedMessage(const char* text);

  // Where the body starts, and the first byte behind it. That byte is a NUL, so the text of any packet ends.
  char* bodyStart() const { return body_start_; }
  char* bodyEnd() const { return body_end_; }

  int in_order_offset = 0;     // binary: where the next search starts
  int window_end = 0;          // binary: where the current region ends
  char* next_field = nullptr;  // text: where the next lookup starts

 private:
  void startReading(int header_length, int body_length);

  char* body_start_ = nullptr;
  char* body_end_ = nullptr;
};
