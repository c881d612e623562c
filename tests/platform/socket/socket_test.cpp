#include "platform/socket.h"

#include <gmock/gmock.h>

#include <string>

#include "support/loopback.h"

namespace platform {
namespace {

TEST(Socket, CarriesBytesAndThenTheEndOfTheStream) {
  const TestConnection connection;
  const SocketAddress peer = peerAddressOf(connection.server.fd()).value();
  EXPECT_EQ(peer.address, 0x7F000001u);
  EXPECT_EQ(peer.port, connection.client.address().port);

  connection.client.send("hello");
  EXPECT_TRUE(shutdownSocket(connection.client.fd()));
  EXPECT_EQ(connection.server.receive(), "hello");
  char byte = 0;
  EXPECT_EQ(receiveBytes(connection.server.fd(), &byte, 1), 0);
}

TEST(Socket, FailuresHaveTheirWindowsNumbers) {
  const auto errorOf = [](bool succeeded) { return succeeded ? 0 : static_cast<int>(lastSocketError()); };
  const TestSocket not_listening;
  ASSERT_TRUE(bindSocket(not_listening.fd(), {.address = kLoopbackAddress}));
  const SocketAddress taken = not_listening.address();
  const TestSocket second, client, unconnected;
  const TestConnection silent;
  setSocketBlocking(silent.server.fd(), false);
  char byte = 0;

  EXPECT_EQ(errorOf(bindSocket(second.fd(), taken)), 10048);
  EXPECT_EQ(errorOf(connectSocket(client.fd(), taken)), 10061);
  EXPECT_EQ(errorOf(shutdownSocket(unconnected.fd())), 10057);
  EXPECT_EQ(errorOf(receiveBytes(silent.server.fd(), &byte, 1) >= 0), 10035);
  EXPECT_EQ(errorOf(closeSocket(kNoSocket)), 10038);
  EXPECT_FALSE(peerAddressOf(unconnected.fd()));
}

TEST(Socket, SendingToAPeerThatHasGoneIsAnErrorAndNoSignal) {
  TestConnection connection;
  connection.server.close();
  while (sendBytes(connection.client.fd(), "x", 1) == 1) continue;
  EXPECT_THAT(lastSocketError(), testing::AnyOf(kSocketConnectionReset, kSocketConnectionAborted));
  EXPECT_EQ(sendBytes(connection.client.fd(), "x", 1), -1);
}

TEST(Socket, SelectRefusesAClosedSocketButNotAnEmptyInterest) {
  TestSocket socket;
  const SocketLibrary library;
  SocketInterest interest{.socket = socket.fd(), .wanted = 0, .ready = kReadable};
  EXPECT_EQ(selectSockets({&interest, 1}, 1), 0);
  EXPECT_EQ(interest.ready, 0);

  socket.close();
  interest.wanted = kReadable;
  EXPECT_EQ(selectSockets({&interest, 1}, 0), -1);
  EXPECT_EQ(lastSocketError(), kSocketNotASocket);
}

TEST(Socket, AddressesAndNames) {
  EXPECT_EQ(parseIpv4("192.168.1.20"), 0xC0A80114u);
  for (const char* text : {"", " ", "localhost", "1.2.3.256", "1.2.3.4.5"}) EXPECT_FALSE(parseIpv4(text)) << text;
  EXPECT_EQ(formatIpv4(0xC0A80114), "192.168.1.20");
  EXPECT_EQ(resolveHost("localhost").value().address, 0x7F000001u);
  EXPECT_NE(localHostName(), "");
}

}  // namespace
}  // namespace platform
