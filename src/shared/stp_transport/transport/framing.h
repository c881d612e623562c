#pragma once

#include <climits>
#include <cstdint>

#include "shared/stp_transport/messages/stp_header.h"

// The first two words of a packet, which say where it ends.
struct STPFrame {
  // The bytes that the packet takes up in the stream, where each starts on a 4-byte boundary.
  constexpr int64_t paddedLength() const { return (int64_t{header_length} + body_length + 3) & ~int64_t{3}; }

  constexpr bool isValid() const {
    return header_length >= STPHeader::kMinLength && header_length <= STPHeader::kMaxLength && header_length % 4 == 0 &&
           body_length >= 0 && paddedLength() <= INT_MAX;
  }

  int32_t header_length = 0;
  int32_t body_length = 0;
};

// Sequence numbers wrap around, and skip 0, which stands for "none".
constexpr int32_t sequenceAfter(int32_t sequence) {
  return sequence == -1 ? 1 : static_cast<int32_t>(static_cast<uint32_t>(sequence) + 1);
}
