#pragma once

#include <bit>
#include <cstdint>

// A packet is this header, the body, zero bytes up to a multiple of 4, and one zero word.
struct STPHeader {
  // The length that we send, and the lengths that a peer may send (in steps of 4).
  static constexpr int32_t kLength = 44;
  static constexpr int32_t kMinLength = 32;
  static constexpr int32_t kMaxLength = 128;

  int32_t header_length = 0;
  int32_t body_length = 0;  // with the padding and the zero word
  int32_t sender_rn = 0;
  int32_t receiver_rn = 0;
  int32_t sequence = 0;       // given by the transport; never 0
  int32_t reply_to = 0;       // in a reply, the sequence of the request; else 0
  int32_t type = 0;           // an STPType
  int32_t id = 0;             // the receiver's id of the message, an STPControlId, or kNoMessageId
  int32_t flags = 0;          // STPFlag bits
  int32_t call_chain_id = 0;  // originator << 16 | chain counter
  int32_t depth = 0;          // how deeply the call is nested in its chain
};

static_assert(sizeof(STPHeader) == STPHeader::kLength && std::endian::native == std::endian::little,
              "The header goes onto the wire as it lies in memory");

// The id of a reply, of a message that the peer does not list, and of one that is to be taken by its name.
inline constexpr int32_t kNoMessageId = -1;

struct STPType {
  enum : int32_t {
    kReply = -1,
    kInvalid = 0,
    kDropped = 4,
    kSync = 5,
    kChannel = 6,
    kControl = 12,
    kCommand = 13,
    kText = 14,
    kBinary = 15,
  };
};

struct STPFlag {
  enum : int32_t {
    kWantsReply = 0x1,
    kNoReply = 0x2,             // the sender's call context ends once the packet is written
    kRestricted = 0x4,          // during a nested call, delivered only as a deeper call of the same chain
    kAlwaysDeliverable = 0x10,  // delivered during any nested call
    kUrgentRow = 0x20,          // the sender's row is always deliverable; carried, not interpreted
    kExclusiveWait = 0x40,      // while the sender waits for the reply, every request counts as restricted
    kLowWordFirst = 0x200,      // binary bodies: word order of 64-bit values, and arrays carry their element size
  };
};

// The ids of STPType::kControl packets.
enum STPControlId : int32_t {
  CTL_MID_NEGOTIATE = 1,
  CTL_MID_INTERFACE = 2,
  CTL_MID_SYNC = 3,
};
