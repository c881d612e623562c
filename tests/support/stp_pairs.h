#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "shared/core/ref.h"
#include "shared/stp_transport/transport/stp_transport.h"

inline Ref<STPTransport> newTransport(int buffer_size = STPTransport::kDefaultBufferSize) {
  return Ref<STPTransport>::adopt(new STPTransport(buffer_size));
}

// Repeats `step` until `done`. False after a time that only a hang explains.
[[nodiscard]] inline bool repeatUntil(const std::function<bool()>& done, const std::function<void()>& step) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
  }
  return true;
}

// Two transports that are connected to each other.
struct TransportPair {
  // One service pass on each end that is still alive.
  void serviceBoth() const {
    for (STPTransport* end : {a.get(), b.get()}) {
      if (end && !end->isDead()) end->serviceOnce(1, nullptr);
    }
  }
  [[nodiscard]] bool serviceUntil(const std::function<bool()>& done) const {
    return repeatUntil(done, [this] { serviceBoth(); });
  }

  Ref<STPTransport> a = newTransport();
  Ref<STPTransport> b = newTransport();
};

// A direct pair in which a send makes the other end read at once, as between a host and its service.
inline TransportPair notifyingDirectPair() {
  const auto attach = [](STPTransport& reader, STPTransport& writer) {
    int *start, *length, *capacity;
    char** data;
    STPNotifyCallback notify;
    int id;
    writer.exportWriteBuffer(&start, &length, &capacity, &data);
    EXPECT_TRUE(writer.getNotifyCallback(&notify, &id));
    reader.attachSharedBuffers(false, start, length, capacity, data, notify, id);
  };
  TransportPair pair;
  attach(*pair.a, *pair.b);
  attach(*pair.b, *pair.a);
  return pair;
}

// A direct pair in which each end reads only when it is serviced.
inline TransportPair polledDirectPair() {
  TransportPair pair;
  EXPECT_TRUE(STPTransport::joinDirectPair(pair.a.get(), pair.b.get()));
  return pair;
}

// Makes `server` listen on a free loopback port, and returns that.
inline int listenOnLoopback(STPTransport& server) {
  int port = 0;
  STPError error;
  const int socket = STPTransport::getListenSocketAnyPort(&port, &error, /*loopback_only=*/true);
  EXPECT_STREQ(error.message, "");
  server.startListenOnFD(socket, nullptr);
  return port;
}

inline void acceptOneClient(STPTransport& server) {
  EXPECT_TRUE(repeatUntil([&] { return server.tryAccept(/*close_listening=*/true, nullptr) || server.isDead(); },
                          [&] { server.serviceOnce(100, nullptr); }));
  EXPECT_TRUE(server.isConnected());
}

// Connects two idle transports over loopback TCP.
inline void connectOverTcp(STPTransport& client, STPTransport& server) {
  STPError error;
  client.connect("127.0.0.1", listenOnLoopback(server), &error);
  ASSERT_STREQ(error.message, "");
  acceptOneClient(server);
}

// `a` is the client.
inline TransportPair tcpPair() {
  TransportPair pair;
  connectOverTcp(*pair.a, *pair.b);
  return pair;
}
