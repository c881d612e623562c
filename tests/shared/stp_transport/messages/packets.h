#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "shared/stp_transport/messages/stp_message.h"

using Words = std::vector<uint32_t>;

inline std::string bytesOf(const Words& words) {
  return {reinterpret_cast<const char*>(words.data()), words.size() * sizeof(uint32_t)};
}

// What has been written to a message from `offset` on; a last partial word is filled up with zeros.
inline Words wordsOf(const STPMessage& message, size_t offset = 0) {
  const std::string_view bytes = message.storage.view().substr(offset);
  Words words((bytes.size() + 3) / 4);
  bytes.copy(reinterpret_cast<char*>(words.data()), bytes.size());
  return words;
}

inline STPMessage outgoing(int flags = 0) { return STPMessage(1, 2, 14, 3, 0, flags, 0, 0); }

// A packet with exactly this body: nothing pads or closes it.
inline STPReceivedMessage receivedWith(std::string_view body, uint32_t flags = 0) {
  const auto length = static_cast<uint32_t>(body.size());
  const std::string packet = bytesOf({44, length, 1, 2, 7, 0, 14, 3, flags, 0, 0}).append(body);
  return STPReceivedMessage(packet.data(), 44, static_cast<int>(length));
}
