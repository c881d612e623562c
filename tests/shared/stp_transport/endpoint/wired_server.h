#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "support/recording_log.h"
#include "support/stp_pairs.h"
#include "test_endpoint.h"

// A server endpoint whose peer is the test, which writes and reads the bytes of the connection by hand.
class WiredServer : public testing::Test {
 protected:
  struct Packet {
    int32_t type = 14;
    int32_t id = 0;
    int32_t flags = 0;
    std::string body = {};
    int32_t reply_to = 0;
    int32_t chain = 0x00050009;
    int32_t depth = 1;

    friend bool operator==(const Packet&, const Packet&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Packet& p) {
      return out << p.type << ' ' << p.id << ' ' << p.flags << " '" << p.body << "' " << p.reply_to << ' ' << p.chain
                 << ' ' << p.depth;
    }
  };
  using Packets = std::vector<Packet>;

  // The sequence of every packet from the peer.
  static constexpr int kSequence = 77;

  WiredServer() {
    reconnect();
    server->setTransport(transport.get(), 0, 0, 42);
  }

  static Packet reply(std::string body) { return {-1, -1, 0, std::move(body), kSequence}; }

  static Packet negotiation(const std::string& tags, const std::string& msgs, const std::string& flags = "0x0") {
    return {12, 1, 0x2, "name:host vstamp:\"7\" flags:" + flags + " tags:" + tags + " msgs:" + msgs};
  }

  void negotiate(const std::string& flags = "0x0") {
    receive(negotiation("(0x0 )[  ]", "(0x2 )[ { id:0x9 name:notify flags:0x2  } { id:0x4 name:read flags:0x1  }  ] ",
                        flags));
  }

  // Leaves packets for the server's transport to read when it is next serviced.
  void offer(Packets packets) {
    std::string bytes;
    for (Packet& p : packets) {
      p.body.resize((p.body.size() + 3) / 4 * 4 + 4);
      const Header header = {
          44,     static_cast<int32_t>(p.body.size()), 1, 2, kSequence, p.reply_to, p.type, p.id, p.flags, p.chain,
          p.depth};
      bytes += std::string(reinterpret_cast<const char*>(header.data()), sizeof header) + p.body;
    }
    offerBytes(std::move(bytes));
  }

  // The same with bytes that need not make packets.
  void offerBytes(std::string bytes) {
    offered_ = std::move(bytes);
    data_ = offered_.data();
    length_ = capacity_ = static_cast<int>(offered_.size());
  }

  // Makes the cells claim fewer than no bytes, as a broken peer might.
  void offerNegativeLength() { length_ = -1; }

  // Joins the server's transport to the test's cells: at the start, and again after its connection has ended.
  void reconnect() { transport->attachSharedBuffers(false, &start_, &length_, &capacity_, &data_, nullptr, 0); }

  // Hands the server's transport a packet.
  void receive(Packet p) {
    offer({std::move(p)});
    transport->handleRead(nullptr);
  }

  // Takes what the server has written. The call chains that it starts itself read as 0.
  Packets sent() {
    int *start = nullptr, *length = nullptr, *capacity = nullptr;
    char** data = nullptr;
    transport->exportWriteBuffer(&start, &length, &capacity, &data);
    Packets packets;
    for (const char *p = *data + *start, *end = p + *length; p < end;) {
      Header h;
      std::memcpy(h.data(), p, sizeof h);
      EXPECT_EQ(std::pair(h[2], h[3]), std::pair(2, 1));
      packets.push_back({h[6], h[7], h[8], p + h[0], h[5], h[9] >> 16 ? h[9] : 0, h[10]});
      p += h[0] + h[1];
    }
    *start = *length = 0;
    return packets;
  }

  RecordingLog log;
  Ref<STPTransport> transport = newTransport();
  Ref<TestEndpoint> server = TestEndpoint::create(kServer);

 private:
  using Header = std::array<int32_t, 11>;

  int start_ = 0;
  int length_ = 0;
  int capacity_ = 0;
  char* data_ = nullptr;
  std::string offered_;
};
