#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/socket.h"

// Longer than anything takes on a loaded machine: only a test that is failing waits this long.
inline constexpr int kPatienceMs = 60000;

// A socket that closes itself.
class TestSocket {
 public:
  TestSocket() : fd_(platform::openTcpSocket()) {}
  explicit TestSocket(platform::Socket fd) : fd_(fd) {}
  ~TestSocket() { close(); }

  platform::Socket fd() const { return fd_; }
  platform::SocketAddress address() const { return platform::localAddressOf(fd_).value(); }

  void close() {
    if (fd_ != platform::kNoSocket) platform::closeSocket(std::exchange(fd_, platform::kNoSocket));
  }

  void send(std::string_view text) const {
    const int size = static_cast<int>(text.size());
    EXPECT_EQ(platform::sendBytes(fd_, text.data(), size), size);
  }

  // What one call delivers; empty at the end of the stream or on failure.
  std::string receive() const {
    char buffer[4096];
    const int size = platform::receiveBytes(fd_, buffer, sizeof buffer);
    return size > 0 ? std::string(buffer, size) : "";
  }

  void awaitReadable() const {
    platform::SocketInterest interest{.socket = fd_, .wanted = platform::kReadable};
    EXPECT_EQ(platform::selectSockets({&interest, 1}, kPatienceMs), 1);
  }

 private:
  platform::SocketLibrary library_;
  platform::Socket fd_;
};

// Listens on a free loopback port.
struct TestServer : TestSocket {
  TestServer() {
    EXPECT_TRUE(platform::bindSocket(fd(), {.address = platform::kLoopbackAddress}));
    EXPECT_TRUE(platform::listenOnSocket(fd(), 5));
  }
};

// Both ends of a loopback connection, blocking.
struct TestConnection {
  TestSocket client;
  TestSocket server{accepted(client)};

 private:
  static platform::Socket accepted(const TestSocket& client) {
    const TestServer listening;
    EXPECT_TRUE(platform::connectSocket(client.fd(), listening.address()));
    return platform::acceptSocket(listening.fd());
  }
};
