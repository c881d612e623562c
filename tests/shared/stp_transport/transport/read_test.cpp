/*
 * Checks the way from raw bytes to listeners: handleRead collects bytes, cuts them into packets by
 * the two lengths at the start of each, and dispatches them to the listeners of their sender,
 * receiver and type, or keeps them when there is none. Later tests let a listener act on the
 * transport from inside a pass, by reading again, removing listeners, disconnecting or dropping
 * the last reference. CellPeer gives exact control over which bytes a pass sees, and SocketPeer
 * serves where arrival or closing of a real connection matters.
 */
#include "peers.h"
#include "shared/core/allocation.h"
#include "shared/core/scope_guard.h"
#include "shared/switches/gen_switch.h"
#include "support/stderr_of.h"

extern GSwitch RefTransportForDeliver;

using namespace std::string_literals;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(Read, APacketThatArrivesAByteAtATimeIsDispatchedOnceAfterItsPadding) {
  // Smaller than the 44-byte header, so the buffer has to grow before the packet can be complete.
  SocketPeer peer(/*buffer_size=*/16);
  Recorder recorder(*peer.transport);
  // The body takes 5 bytes and its padding 3. The assertions run before each byte, so they also
  // prove that the full body alone does not trigger the dispatch.
  for (const char byte : Wire{.id = 5, .body = "hello"}.bytes() + "\0\0\0"s) {
    ASSERT_THAT(recorder.ids, IsEmpty());
    ASSERT_FALSE(peer.transport->hasBufferedWork());
    peer.send({&byte, 1});
    peer.transport->serviceOnce(0, nullptr);
  }
  peer.transport->serviceOnce(0, nullptr);
  EXPECT_THAT(recorder.bodies, ElementsAre("hello"));
  EXPECT_TRUE(recorder.was_exclusive);
}

TEST(Read, AStreamMayBeCutAnywhere) {
  // Three packets with the shortest header (32 bytes), the usual 44 and the longest (128): 32 + 48
  // + 132 = 212 bytes in all, so 213 cuts.
  const std::string stream = words({32, 0, 1, 2, 9, 0, 14, 1}) + Wire{.id = 2, .body = "a"}.bytes() + "\0\0\0"s +
                             words({128, 4, 1, 2, 9, 0, 14, 3}) + std::string(96, '\0') + "last";
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    CellPeer peer;
    Recorder recorder(*peer.transport);
    peer.feed(stream.substr(0, cut));
    EXPECT_THAT(peer.feed(stream.substr(cut)), IsSuccess());
    EXPECT_THAT(recorder.ids, ElementsAre(1, 2, 3)) << cut;
    EXPECT_THAT(recorder.bodies, ElementsAre("", "a", "last")) << cut;
    EXPECT_EQ(std::pair(peer.start, peer.length), std::pair(cut == stream.size() ? 3 : 0, 0));
  }
}

TEST(Read, ImpossibleLengthsEndTheConnectionAfterThePacketsBeforeThem) {
  // 28 and 132 lie just outside the range of header lengths, and 45 is no multiple of four. With
  // 44, a body of INT32_MAX - 43 overflows the sum by one; INT32_MAX - 44 makes it exactly
  // INT32_MAX, which overflows only when padded to a multiple of four.
  const std::pair<int, int> lengths[] = {{28, 4},
                                         {132, 4},
                                         {45, 4},
                                         {-44, 4},
                                         {44, -1},
                                         {44, INT32_MIN},
                                         {44, INT32_MAX},
                                         {44, INT32_MAX - 43},
                                         {44, INT32_MAX - 44}};
  for (const auto& [header, body] : lengths) {
    CellPeer peer;
    Recorder recorder(*peer.transport);
    EXPECT_THAT(peer.feed(Wire{.id = 1}.bytes() + words({header, body}) + Wire{.id = 2}.bytes()),
                IsError(1, "[handleRead]: remote host sent invalid packet"))
        << header << ", " << body;
    EXPECT_TRUE(peer.transport->isDead());
    EXPECT_THAT(recorder.ids, ElementsAre(1));
  }
}

TEST(Read, AnAnnouncedLengthAllocatesNothing) {
  static size_t largest;
  // A copy taken before the hook is replaced; calling through gen_alloc_hooks inside the hook
  // would call the hook itself. Both variables are static so that the lambda can use them without
  // a capture.
  static const GenAllocHooks real = gen_alloc_hooks;
  largest = 0;
  const ScopedValue watching(gen_alloc_hooks.alloc, [](size_t count, size_t size) {
    largest = std::max(largest, count * size);
    return real.alloc(count, size);
  });
  CellPeer peer;
  EXPECT_THAT(peer.feed(words({44, 0x7FFFFF00})), IsSuccess());
  for (int i = 0; i < 100; ++i) EXPECT_THAT(peer.feed(std::string(1000, 'x')), IsSuccess());
  // 100,008 bytes are buffered by now, so the lower bound shows that the hook saw the buffer grow,
  // and the upper one that the announced 2 GB were not reserved.
  EXPECT_GE(largest, 100'000);
  EXPECT_LT(largest, 300'000);
}

TEST(Read, APeerThatClosesInTheMiddleOfAPacketLeavesNothingForTheNextConnection) {
  SocketPeer peer;
  STPTransport& transport = *peer.transport;
  Recorder recorder(transport);
  peer.send(Wire{.id = 1}.bytes() + Wire{.id = 2}.bytes().substr(0, 46));
  peer.close();
  STPError error;
  ASSERT_TRUE(repeatUntil([&] { return transport.isDead(); }, [&] { transport.serviceOnce(100, &error); }));
  EXPECT_THAT(error, IsError(5, "[handleRead]: peer has closed connection"));

  // Reuses the transport as side B. If the 46 bytes had survived, packet 3 would be read as the
  // end of packet 2.
  const TransportPair pair = {.b = peer.transport};
  connectOverTcp(*pair.a, transport);
  pair.a->enqueueMessage(Message(pair.a->newMessage(1, 2, STPType::kText, 3, 2)).get());
  ASSERT_TRUE(pair.serviceUntil([&] { return recorder.ids.size() == 2; }));
  EXPECT_THAT(recorder.ids, ElementsAre(1, 3));
}

TEST(Read, AFailedReadEndsTheConnectionAndNamesItsCause) {
  const Ref<STPTransport> transport = newTransport();
  transport->bindFD(platform::openTcpSocket(), nullptr);
  STPError error;
  transport->handleRead(&error);
  EXPECT_THAT(error, IsError(1, "[handleRead] read failed, closing connection, caused by: Not connected"));
  EXPECT_TRUE(transport->isDead());
}

TEST(Dispatch, TransportPacketsReachNoListener) {
  CellPeer peer;
  Recorder recorder(*peer.transport);
  for (const int type : {4, 5, 6}) peer.transport->addListener(1, 2, &recorder, type);
  const std::string stream = Wire{.type = 4}.bytes() + Wire{.type = 5}.bytes() + Wire{.type = 6}.bytes();
  EXPECT_THAT(stderrOf([&] { peer.feed(stream); }), HasSubstr("Channels are not supported."));
  EXPECT_THAT(recorder.ids, IsEmpty());
  EXPECT_TRUE(peer.transport->isConnected());
  EXPECT_FALSE(peer.transport->takeSync(2, 1));
  EXPECT_TRUE(peer.transport->takeSync(1, 2));
  EXPECT_FALSE(peer.transport->takeSync(1, 2));
}

TEST(Dispatch, PacketsWithoutAListenerWaitUntilTheyAreAskedFor) {
  CellPeer peer;
  STPTransport& transport = *peer.transport;
  peer.feed(Wire{.reply_to = 5, .type = -1}.bytes() + Wire{.reply_to = 6, .type = -1, .body = "six."}.bytes() +
            Wire{.sender = 3, .id = 1}.bytes() + Wire{.id = 2}.bytes() + Wire{.id = 3}.bytes());
  const Received reply(transport.takeReply(6));
  ASSERT_TRUE(reply);
  // The wire carries no terminator for these four characters, so the received copy has to supply
  // one.
  EXPECT_STREQ(reply->bodyStart(), "six.");
  EXPECT_EQ(transport.takeReply(6), nullptr);

  // Ending the connection drops the unclaimed reply 5 but not the waiting messages. Packet 1 stays
  // behind below because it came from sender 3, not on the route asked for.
  transport.disconnect(nullptr);
  EXPECT_EQ(transport.takeReply(5), nullptr);
  Recorder recorder(transport);
  while (transport.redispatchUnsolicited(1, 2, 14)) continue;
  EXPECT_THAT(recorder.ids, ElementsAre(2, 3));
}

TEST(Dispatch, ListenersOfOneRouteShareAPacketUnlessRemovedMeanwhile) {
  CellPeer peer;
  Recorder first(*peer.transport), second(*peer.transport), third(*peer.transport);
  peer.transport->addListener(1, 2, nullptr, 14);
  first.then = [&](STPReceivedMessage& packet) {
    // Removed in the middle of handing out packet 2, so second must miss it although it was
    // registered when the pass began, while third still gets it.
    if (packet.header.id == 2) peer.transport->removeListener(&second);
  };
  peer.feed(Wire{.id = 1}.bytes() + Wire{.id = 2}.bytes());
  EXPECT_THAT(second.ids, ElementsAre(1));
  EXPECT_THAT(third.ids, ElementsAre(1, 2));
  EXPECT_FALSE(first.was_exclusive);
}

TEST(Dispatch, AListenerMayReadAgainAndMayDisconnect) {
  CellPeer peer;
  Recorder recorder(*peer.transport);
  recorder.then = [&](STPReceivedMessage& packet) {
    // Large enough to replace the buffer that the outer pass is reading.
    if (packet.header.id == 1) peer.feed(Wire{.id = 3, .body = pattern(100'000)}.bytes());
    if (packet.header.id == 4) peer.transport->disconnect(nullptr);
  };
  peer.feed(Wire{.id = 1}.bytes() + Wire{.id = 2}.bytes());
  // Packet 5 is already in the buffer when 4 disconnects; it is discarded and the pass still
  // reports success.
  EXPECT_THAT(peer.feed(Wire{.id = 4}.bytes() + Wire{.id = 5}.bytes()), IsSuccess());
  EXPECT_THAT(recorder.ids, ElementsAre(1, 2, 3, 4));
}

TEST(Dispatch, AListenerMayDropTheLastReference) {
  // Each way in gets a raw pointer, so the Ref dropped while packet 1 is handled is the last one
  // outside the transport. The pass must keep the transport alive through packet 2, and only then
  // let it go.
  const std::function<void(STPTransport*)> passes[] = {
      [](STPTransport* transport) { transport->handleRead(nullptr); },
      [](STPTransport* transport) { transport->serviceOnce(0, nullptr); },
      [](STPTransport* transport) {
        const int sequence = transport->sendMessage(request(*transport, 1).get(), nullptr, nullptr);
        EXPECT_TRUE(Received(transport->awaitResponse(sequence, nullptr, nullptr, nullptr)));
      },
  };
  for (const auto& pass : passes) {
    CellPeer peer;
    STPNotifyCallback notify;
    int id;
    ASSERT_TRUE(peer.transport->getNotifyCallback(&notify, &id));
    Recorder recorder(*peer.transport);
    recorder.then = [&](STPReceivedMessage&) { peer.transport.reset(); };
    peer.offer(Wire{.id = 1}.bytes() + Wire{.id = 2}.bytes() + Wire{.reply_to = 2, .type = -1}.bytes());
    pass(peer.transport.get());
    EXPECT_THAT(recorder.ids, ElementsAre(1, 2));
    EXPECT_EQ(STPTransport::findById(id), nullptr);
  }
}

TEST(Dispatch, OnlyWithRefTransportForDeliverDoesAPassHoldTheTransport) {
  for (const bool holding : {true, false}) {
    const ScopedValue setting(RefTransportForDeliver.value, holding);
    CellPeer peer;
    Recorder recorder(*peer.transport);
    int references = 0;
    recorder.then = [&](STPReceivedMessage&) { references = peer.transport->getRefCount(); };
    peer.feed(Wire{}.bytes());
    EXPECT_EQ(references, holding ? 2 : 1) << holding;
  }
}

// Without the pass reference, the last holder of the transport may be an endpoint that only waits for its put-off
// packets. Each way of ending the connection while a pass runs lets it go, but the transport lasts until the pass ends.
TEST(Dispatch, APassOutlivesTheEndOfItsConnection) {
  const ScopedValue setting(RefTransportForDeliver.value, false);
  using Ending = std::function<void(CellPeer & peer, STPTransport * transport, int id)>;
  const Ending endings[] = {
      [](CellPeer&, STPTransport* transport, int) { transport->disconnect(nullptr); },
      [](CellPeer& peer, STPTransport*, int id) {
        peer.offer(words({0, 0}));  // a header length of 0
        STPTransport::directNotify(id);
      },
      [](CellPeer& peer, STPTransport*, int id) {
        peer.length = -1;  // the cells of a broken peer
        STPTransport::directNotify(id);
      },
      [](CellPeer& peer, STPTransport*, int id) {
        peer.offer(Wire{}.bytes());  // and so on, until the requests nest too deeply
        STPTransport::directNotify(id);
      },
  };
  for (size_t ending = 0; ending < std::size(endings); ++ending) {
    CellPeer peer;
    STPTransport* const transport = peer.transport.get();
    STPNotifyCallback notify;
    int id = 0;
    ASSERT_TRUE(transport->getNotifyCallback(&notify, &id));
    // Its refusal leaves the packet from sender 5 put off. Once peer.transport is reset, this is
    // the only reference, and it goes when the connection ends and delayedDropped runs.
    LastHolder holder(*transport, /*sender=*/5);
    peer.feed(Wire{.sender = 5}.bytes());
    ASSERT_TRUE(transport->hasDelayed());
    peer.transport.reset();

    Recorder recorder(*transport);
    std::vector<bool> lasted;
    recorder.then = [&](STPReceivedMessage&) {
      endings[ending](peer, transport, id);
      // Looks the transport up by id, since the pointer might already dangle.
      lasted.push_back(STPTransport::findById(id) != nullptr);
    };
    peer.offer(Wire{}.bytes());
    STPTransport::directNotify(id);
    // Each(true) also holds for an empty list, so this makes sure the listener ran.
    EXPECT_THAT(lasted, Not(IsEmpty())) << ending;
    EXPECT_THAT(lasted, Each(true)) << ending;
    EXPECT_FALSE(holder.holds()) << ending;
    EXPECT_EQ(STPTransport::findById(id), nullptr) << ending;
  }
}

TEST(Nesting, APeerThatNeverStopsLosesItsConnectionBeforeTheStackEnds) {
  CellPeer peer;
  Recorder recorder(*peer.transport);
  // Every delivery starts another read pass inside the current one. The 100th is the last; the
  // error raised deep down must also reach the outermost feed, whose result is checked.
  recorder.then = [&](STPReceivedMessage&) { peer.feed(Wire{}.bytes()); };
  EXPECT_THAT(peer.feed(Wire{}.bytes()),
              IsError(STPError::kConnectionError, "[handleRead]: remote host nested its requests too deeply"));
  EXPECT_EQ(recorder.ids.size(), 100);
  EXPECT_FALSE(peer.transport->isConnected());
}
