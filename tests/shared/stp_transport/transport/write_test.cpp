#include "peers.h"
#include "shared/stp_transport/transport/framing.h"
#include "shared/stp_transport/transport/socket_errors.h"

using namespace std::string_literals;
using testing::StartsWith;

static_assert(sequenceAfter(-2) == -1 && sequenceAfter(-1) == 1 && sequenceAfter(INT32_MAX) == INT32_MIN);

TEST(Write, PutsTheseBytesOnTheWire) {
  SocketPeer peer;
  const InExchange exchange(0x00050009, 2);
  STPError error;
  EXPECT_EQ(peer.transport->enqueueMessage(request(*peer.transport, 0x41, "hello").get()), 2);
  EXPECT_EQ(peer.transport->sendWithWritePasses(Message(peer.transport->newReply(2, 1, 0x1234, 0)).get(), 1, &error),
            3);
  EXPECT_THAT(error, IsSuccess());

  ASSERT_TRUE(peer.receive(104));
  EXPECT_EQ(peer.received,
            "\x2c\0\0\0\x0c\0\0\0\2\0\0\0\1\0\0\0\2\0\0\0\0\0\0\0\x0e\0\0\0\7\0\0\0\x41\0\0\0\x09\0\5\0\3\0\0\0"
            "hello\0\0\0\0\0\0\0"
            "\x2c\0\0\0\4\0\0\0\2\0\0\0\1\0\0\0\3\0\0\0\x34\x12\0\0\xff\xff\xff\xff\xff\xff\xff\xff\0\0\0\0"
            "\x09\0\5\0\2\0\0\0\0\0\0\0"s);
}

TEST(Write, RefusesTypeZeroAndChangesNothing) {
  CellPeer peer;
  STPTransport& transport = *peer.transport;
  STPError error;
  EXPECT_EQ(transport.sendMessage(Message(transport.newMessage(2, 1, 0, 0, 1)).get(), nullptr, &error), 0);
  EXPECT_THAT(error, IsError(3, "[enqueueMessage]: invalid message header"));
  EXPECT_FALSE(transport.hasOutput());
  EXPECT_FALSE(transport.getLastSent(nullptr, nullptr));
  EXPECT_EQ(STPTransport::getMessageDepth(), 0);

  EXPECT_EQ(transport.enqueueMessage(Message(transport.newBinaryMessage(2, 1, 15, 6, 2)).get()), 2);
  int type = 0, id = 0;
  EXPECT_TRUE(transport.getLastSent(&type, &id));
  EXPECT_EQ(std::pair(type, id), std::pair(15, 6));
}

TEST(Write, NothingEnqueuedAfterAConnectionEndedReachesTheNextOne) {
  CellPeer peer;
  STPTransport& transport = *peer.transport;
  transport.disconnect(nullptr);
  EXPECT_EQ(transport.enqueueMessage(request(transport, 2, "stale").get()), 0);
  STPError error;
  EXPECT_EQ(transport.sendWithWritePasses(request(transport, 2, "stale").get(), 2, &error), 0);
  EXPECT_THAT(error, IsError(5, "[enqueueMessage]: not connected"));
  EXPECT_EQ(transport.sendMessage(request(transport, 1, "stale").get(), nullptr, &error), 0);
  EXPECT_THAT(error, IsError(5, "[enqueueMessage]: not connected"));
  EXPECT_EQ(STPTransport::getMessageDepth(), 0);

  int none = 0;
  char* no_data = nullptr;
  transport.attachSharedBuffers(false, &none, &none, &none, &no_data, nullptr, 0);
  EXPECT_EQ(transport.enqueueMessage(request(transport, 2).get()), 2);
  const std::string written = peer.drain();
  ASSERT_EQ(written.size(), 48);
  EXPECT_EQ(written.substr(16, 4), words({2}));
}

TEST(Write, EnqueueWritesByItselfOnlyAbove64KiB) {
  SocketPeer peer;
  peer.transport->enqueueMessage(request(*peer.transport, 2, std::string(65536 - 48, 'x')).get());
  peer.receiveSome();
  EXPECT_EQ(peer.received.size(), 0);
  peer.transport->enqueueMessage(request(*peer.transport, 2).get());
  EXPECT_TRUE(peer.receive(1));
}

TEST(Write, PartialWritesKeepTheOrderAndABurstIsGivenBack) {
  SocketPeer peer;
  STPTransport& transport = *peer.transport;
  const std::string bodies[] = {pattern(kMoreThanSocketsHold), pattern(4000, 2)};
  for (const std::string& body : bodies) transport.enqueueMessage(request(transport, 2, body).get());
  ASSERT_TRUE(repeatUntil([&] { return peer.received.size() == kMoreThanSocketsHold + 4000 + 96; },
                          [&] {
                            transport.handleWrite(nullptr);
                            peer.receiveSome();
                          }));
  EXPECT_EQ(peer.received.compare(44, bodies[0].size(), bodies[0]), 0);
  EXPECT_EQ(peer.received.compare(kMoreThanSocketsHold + 92, 4000, bodies[1]), 0);

  int *start, *length, *capacity;
  char** data;
  transport.exportWriteBuffer(&start, &length, &capacity, &data);
  EXPECT_EQ(std::tuple(*start, *length, *capacity), std::tuple(0, 0, 4194432));
}

TEST(Write, AFailedWriteEndsTheConnectionAndEverySendAfterIt) {
  SocketPeer peer;
  STPTransport& transport = *peer.transport;
  ASSERT_EQ(transport.sendMessage(request(transport, 2).get(), nullptr, nullptr), 2);
  peer.awaitData();
  peer.close();
  SocketPeer::awaitReadable(transport.getFD());

  for (int attempt = 0; attempt < 2; ++attempt) {
    STPError error;
    EXPECT_EQ(transport.sendMessage(request(transport, 1).get(), nullptr, &error), 0);
    EXPECT_EQ(error.code, 1);
    EXPECT_THAT(error.message, StartsWith("[handleWrite]: "));
    EXPECT_TRUE(transport.isDead());
    EXPECT_EQ(STPTransport::getMessageDepth(), 0);
  }
}

TEST(Write, FailuresAreNamedByTheirErrorNumber) {
  EXPECT_STREQ(writeFailureText(10054), "[handleWrite]: Virtual circuit reset");
  EXPECT_STREQ(writeFailureText(10061), "[handleWrite]: write failed");
  EXPECT_STREQ(readFailureText(10004), "[handleRead] read failed, closing connection, caused by: Call cancelled");
  EXPECT_STREQ(readFailureText(1), "[handleRead] read failed, closing connection, caused by: Unknown error type");
}
