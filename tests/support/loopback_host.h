#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "services/flash/entry_points.h"

// The host's half of the loopback pair, for a service that is linked into this program. It frames packets by itself and
// does not look into their bodies.
class LoopbackHost {
 public:
  static constexpr int32_t kReply = -1, kControl = 12, kText = 14;
  static constexpr int32_t kByName = -1, kNegotiate = 1, kInterface = 2;
  static constexpr int32_t kWantsReply = 0x1, kNoReply = 0x2;

  struct Header {
    int32_t header_length = sizeof(Header);
    int32_t body_length = 0;
    int32_t sender = 1;
    int32_t receiver = 2;
    int32_t sequence = 0;
    int32_t reply_to = 0;
    int32_t type = kText;
    int32_t id = kByName;
    int32_t flags = kWantsReply;
    int32_t chain = 0;
    int32_t depth = 1;
  };

  struct Packet {
    Header header;
    std::string body;
  };

  // What `initializeService` hands back.
  struct ServiceHalf {
    int* start = nullptr;
    int* length = nullptr;
    int* capacity = nullptr;
    char** data = nullptr;
    STPNotifyCallback notify = nullptr;
    int id = 0;
  };

  LoopbackHost() { hosts_[id_] = this; }
  LoopbackHost(const LoopbackHost&) = delete;
  ~LoopbackHost() {
    shutDown();
    hosts_.erase(id_);
  }

  int start(const char* name, const char* library_path = "driver.dll") {
    return handle = static_cast<int>(initializeService(
               name, &start_, &length_, &capacity_, &data_, [](int id) { hosts_.at(id)->on_notify(); }, id_,
               &service.start, &service.length, &service.capacity, &service.data, &service.notify, &service.id,
               [](int id) { hosts_.at(-id)->on_wake(); }, -id_, library_path));
  }

  void shutDown() {
    service = {};
    shutdownService(std::exchange(handle, -1));
  }

  void writeBytes(std::string_view bytes) {
    buffer_.resize(length_);
    buffer_ += bytes;
    data_ = buffer_.data();
    capacity_ = length_ = static_cast<int>(buffer_.size());
  }

  static std::string frame(Header header, std::string_view body) {
    header.body_length = static_cast<int32_t>((body.size() + 3) / 4 * 4 + 4);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += body;
    bytes.resize(sizeof header + header.body_length);
    return bytes;
  }

  static Header replyTo(const Header& call) {
    return {.reply_to = call.sequence, .type = kReply, .flags = 0, .chain = call.chain, .depth = call.depth};
  }

  // Returns the packet's sequence.
  int32_t write(Header header, std::string_view body) {
    header.sequence = ++last_sequence_;
    writeBytes(frame(header, body));
    return header.sequence;
  }

  // Takes all that the service has written. The view lasts until it writes again.
  std::string_view takeBytes() {
    if (!service.length) return {};
    const char* bytes = *service.data + std::exchange(*service.start, 0);
    return {bytes, static_cast<size_t>(std::exchange(*service.length, 0))};
  }

  std::optional<Packet> nextPacket() {
    inbox_ += takeBytes();
    if (inbox_.empty()) return std::nullopt;
    Packet packet;
    std::memcpy(&packet.header, inbox_.data(), sizeof(Header));
    packet.body = &inbox_[packet.header.header_length];
    inbox_.erase(0, packet.header.header_length + packet.header.body_length);
    return packet;
  }

  void notifyService() const {
    if (service.notify) service.notify(service.id);
  }

  int unreadByService() const { return length_; }

  int handle = -1;
  ServiceHalf service;
  std::function<void()> on_notify = [] {};
  std::function<void()> on_wake = [] {};

 private:
  static inline std::map<int, LoopbackHost*> hosts_;
  static inline int last_id_ = 0;

  int id_ = ++last_id_;
  int32_t last_sequence_ = 0;
  std::string inbox_;
  std::string buffer_;
  int start_ = 0;
  int length_ = 0;
  int capacity_ = 0;
  char* data_ = nullptr;
};
