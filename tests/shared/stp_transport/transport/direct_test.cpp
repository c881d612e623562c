/*
 * Runs transports that talk through shared start, length and capacity cells instead of a socket: a
 * writer fills its own buffer, and the reader takes the bytes from there and updates the cells.
 * The tests cover growth and reuse of that buffer, broken cells, refused joins, and the ids by
 * which directNotify and findById reach a transport.
 */
#include "peers.h"
#include "support/fresh_process.h"

using testing::ElementsAre;

TEST(Direct, BytesWaitInTheWritersGrowingBufferUntilThePeerReads) {
  STPTransport *first, *second;
  ASSERT_TRUE(STPTransport::makeDirectPair(&first, &second));
  const TransportPair pair = {Ref<STPTransport>::adopt(first), Ref<STPTransport>::adopt(second)};
  Recorder recorder(*second, 2, 1);
  const std::string large = pattern(200'000);
  for (const std::string& body : {std::string("tiny"), large}) first->enqueueMessage(request(*first, 2, body).get());
  EXPECT_TRUE(first->hasOutput());
  // The bytes count as output until the peer takes them, but there is no socket to push them into,
  // so nothing is unsent.
  EXPECT_FALSE(first->hasUnsentOutput());
  EXPECT_TRUE(second->wantsRead());

  second->serviceOnce(0, nullptr);
  EXPECT_THAT(recorder.bodies, ElementsAre("tiny" + words({0}), large + words({0})));
  EXPECT_FALSE(first->hasOutput());
  EXPECT_FALSE(second->wantsRead());
}

TEST(Direct, ManyCallsGrowNoBuffer) {
  CellPeer peer;
  STPTransport& transport = *peer.transport;
  for (int call = 0; call < 2000; ++call) {
    const int sequence = transport.sendMessage(request(transport, 0x41).get(), nullptr, nullptr);
    // 44 bytes of header plus the 4 zero bytes that end an empty text. 2000 calls write 96,000
    // bytes, so the capacity holds only if drained space is reused.
    ASSERT_EQ(peer.drain().size(), 48);
    peer.offer(Wire{.reply_to = sequence, .type = -1}.bytes());
    ASSERT_TRUE(Received(transport.awaitResponse(sequence, nullptr, nullptr, nullptr)));
  }
  EXPECT_EQ(*peer.their_capacity, 32768);
}

TEST(Direct, NegativeCellsEndTheConnection) {
  for (int CellPeer::*cell : {&CellPeer::start, &CellPeer::length}) {
    CellPeer peer;
    peer.offer(Wire{}.bytes());
    peer.*cell = -48;
    STPError error;
    peer.transport->handleRead(&error);
    EXPECT_THAT(error, IsError(1, "[handleRead]: remote host sent invalid packet"));
    EXPECT_FALSE(peer.transport->wantsRead());
  }
}

TEST(Direct, JoiningNeedsBothSides) {
  const Ref<STPTransport> transport = newTransport();
  STPTransport* made = nullptr;
  EXPECT_FALSE(STPTransport::makeDirectPair(&made, nullptr));
  EXPECT_FALSE(STPTransport::joinDirectPair(transport.get(), nullptr));
  EXPECT_FALSE(STPTransport::attachSharedBuffers(nullptr, true, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(made, nullptr);
  EXPECT_TRUE(transport->isDead());
}

TEST(Direct, IdsCountFromOneAndNeverReachADestroyedTransport) {
  inFreshProcess([] {
    TransportPair pair;
    EXPECT_EQ(STPTransport::findById(-1), nullptr);
    EXPECT_EQ(STPTransport::findById(2), pair.b.get());
    EXPECT_EQ(STPTransport::findById(1), pair.a.get());
    pair.a.reset();
    EXPECT_EQ(STPTransport::findById(1), nullptr);
    pair.b.reset();
    // A late notification for a destroyed transport must do nothing; ids are not reused, so the
    // next transport gets 3.
    STPTransport::directNotify(2);

    STPNotifyCallback notify;
    int id;
    EXPECT_TRUE(newTransport()->getNotifyCallback(&notify, &id));
    EXPECT_EQ(id, 3);
  });
}
