#pragma once

#include <gmock/gmock.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "services/servicerouter_proxy/interface/plugin_endpoint.h"
#include "shared/libcxxutil/event_loop/retry_handler.h"
#include "support/recording_log.h"
#include "support/stp_pairs.h"

// Bodies, made by hand.

inline std::string words(std::initializer_list<uint32_t> values) {
  return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(uint32_t)};
}
inline std::string padded(std::string bytes) { return bytes.append(-bytes.size() % 4, '\0'); }
inline uint32_t sizeOf(const std::string& bytes) { return static_cast<uint32_t>(bytes.size()); }

inline std::string u8(uint32_t tag, uint32_t value) { return words({tag << 8 | 0x21, value}); }
inline std::string u32(uint32_t tag, uint32_t value) { return words({tag << 8 | 0x24, value}); }
inline std::string str(uint32_t tag, const std::string& text) {
  return words({tag << 8 | 0x10, sizeOf(text) + 1}) + padded(text + '\0');
}
inline std::string array(uint32_t tag, const std::string& fields) {
  return words({tag << 8 | 0x40, sizeOf(fields)}) + fields;
}
// The length of a list ends with its last text, before the padding.
inline std::string listOf(uint32_t tag, const std::string& text) {
  return padded(array(tag, words({0x1624, 1, 0x1624, 1, 0x1710, sizeOf(text) + 1}) + text + '\0'));
}

// Notes each event as its name and its arguments.
class NotingPlugin : public ServiceRouter_plugin_Impl {
 public:
  using Text = const char*;
  using N = uint32_t;
  using List = const SRStringList&;

  void RequestLogDump(Text a, bool b, Text c, Text d, uint64_t e) override { note(__func__, a, b, c, d, e); }
  void LocationEvent(Text a, N b) override { note(__func__, a, b); }
  void PluginId(N a) override { note(__func__, a); }
  void ConnectionRequestedEvent(N a, N b, N c, N d, List e, bool f, N g, Text h) override {
    note(__func__, a, b, c, d, e, f, g, h);
  }
  void ConnectionDroppedEvent(N a, N b) override { note(__func__, a, b); }
  void ConnectionReplyEvent(Text a, N b, bool c, bool d, bool e, N f, N g, N h, Text i, N j, Text k) override {
    note(__func__, a, b, c, d, e, f, g, h, i, j, k);
  }
  void PluginIdForServiceReplyEvent(N a, Text b, N c, bool d) override { note(__func__, a, b, c, d); }
  void RNBlockReservedEvent(const SRU32Array& a) override { note(__func__, a); }
  void PluginConnectedEvent(N a, N b, Text c) override { note(__func__, a, b, c); }
  void ForwardedRequestValueOfNameOnPlugin(N a, N b, Text c) override { note(__func__, a, b, c); }
  void ValueOfNameOnPluginEvent(N a, Text b, Text c) override { note(__func__, a, b, c); }
  void StartPlugin(List a, N b, Text c, List d) override { note(__func__, a, b, c, d); }
  void StartLogging(bool a) override { note(__func__, a); }
  void ShutdownNowEvent(Text a) override { note(__func__, a); }

  std::string noted;

 private:
  static std::string show(uint64_t number) { return (std::ostringstream() << std::hex << number).str(); }
  static std::string show(Text text) { return text ? text : "null"; }
  static std::string show(List list) { return showAll(list.strings()); }
  static std::string show(const SRU32Array& list) { return showAll(list.values()); }

  template <typename Element>
  static std::string showAll(std::span<Element> elements) {
    EXPECT_EQ(elements.empty(), elements.data() == nullptr);
    std::string text = "[";
    for (const Element& element : elements) text += show(element) + ",";
    return text + "]";
  }

  void note(Text event, const auto&... arguments) {
    noted += event;
    ((noted += " " + show(arguments)), ...);
  }
};

// A plugin endpoint whose router is the test, which writes and reads the bytes of the connection.
class WiredPlugin : public testing::Test {
 protected:
  struct Packet {
    uint32_t id = 0;
    uint32_t flags = 0;
    std::string body = {};
    uint32_t type = 15;

    friend bool operator==(const Packet&, const Packet&) = default;
    friend void PrintTo(const Packet& p, std::ostream* out) {
      *out << testing::PrintToString(std::tie(p.id, p.flags, p.body, p.type));
    }
  };

  // Answers the request that is being waited for.
  class Answer : public RetryHandler {
   public:
    Answer(WiredPlugin* router, std::string body) : router_(router), body_(std::move(body)) {}
    void waitStep() override {
      request = router_->sent();
      router_->receive({~0U, 0, body_, ~0U}, router_->last_sequence_);
    }

    Packet request;

   private:
    WiredPlugin* router_;
    std::string body_;
  };

  WiredPlugin() {
    transport->attachSharedBuffers(false, &start_, &length_, &capacity_, &data_, nullptr, 0);
    plugin->setTransport(transport.get(), 0, 0, 0);
    plugin->setLog(&log);
  }

  void receive(const Packet& packet, uint32_t reply_to = 0) {
    const std::string body = padded(packet.body) + words({0});
    std::string bytes = words({44, sizeOf(body), 2, 1, 7, reply_to, packet.type, packet.id, packet.flags, 0, 1}) + body;
    data_ = bytes.data();
    length_ = capacity_ = static_cast<int>(bytes.size());
    transport->handleRead(nullptr);
  }

  // What the plugin's operations are told of a message.
  std::string event(uint32_t id, const std::string& body) {
    receive({id, 0x2, body});
    return std::exchange(plugin->noted, "");
  }

  // The one packet that has been written, without the word that closes it. Its type is 0 when there is none.
  Packet sent() {
    int *start = nullptr, *length = nullptr, *capacity = nullptr;
    char** data = nullptr;
    transport->exportWriteBuffer(&start, &length, &capacity, &data);
    if (*length == 0) return {.type = 0};
    const char* first = *data + std::exchange(*start, 0);
    const std::string bytes(first, std::exchange(*length, 0));
    uint32_t header[11];
    std::memcpy(header, first, sizeof header);
    EXPECT_EQ(header[0] + header[1], bytes.size());
    EXPECT_EQ(std::pair(header[2], header[3]), std::pair(1U, 2U));
    last_sequence_ = header[4];
    return {header[7], header[8], bytes.substr(header[0], header[1] - 4), header[6]};
  }

  RecordingLog log;
  Ref<STPTransport> transport = newTransport();
  Ref<NotingPlugin> plugin = Ref<NotingPlugin>::adopt(new NotingPlugin);

 private:
  int start_ = 0;
  int length_ = 0;
  int capacity_ = 0;
  char* data_ = nullptr;
  uint32_t last_sequence_ = 0;
};
