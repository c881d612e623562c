#include "peers.h"
#include "shared/stp_transport/transport/stp_retry_handler.h"
#include "support/host_log.h"
#include "support/stderr_of.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Answers a call with id n > 0 by calling back with n - 1 first. Each answer adds the depth of its call to the last.
class CallsBack {
 public:
  CallsBack(STPTransport& transport, RetryHandler& wait)
      : transport_(transport), wait_(wait), listener_(transport, 1, 1) {
    listener_.obeyDeliveryRule(transport);
    listener_.then = [this](STPReceivedMessage& packet) { answer(packet.header); };
  }

  std::string call(int id) {
    // Not an exclusive wait: both ends share this process's call state, so that would hold back the call itself.
    const Message message(transport_.newMessage(1, 1, STPType::kText, id, STPFlag::kWantsReply));
    const int sequence = transport_.sendMessage(message.get(), &wait_, nullptr);
    STPError error;
    const Received reply(transport_.awaitResponse(sequence, &wait_, nullptr, &error));
    return reply ? reply->bodyStart() : error.message;
  }

 private:
  void answer(const STPHeader& call_header) {
    const InExchange exchange(call_header.call_chain_id, call_header.depth, call_header.flags);
    const Message reply(transport_.newReply(1, 1, call_header.sequence, 0));
    reply->storage.putRaw((call_header.id > 0 ? call(call_header.id - 1) : "") + std::to_string(call_header.depth));
    transport_.sendWithWritePasses(reply.get(), 2, nullptr);
  }

  STPTransport& transport_;
  RetryHandler& wait_;
  Recorder listener_;
};

TEST(Exchange, CallsNestInBothDirectionsOverEveryKindOfPair) {
  for (const auto make : {notifyingDirectPair, polledDirectPair, tcpPair}) {
    const TransportPair pair = make();
    Steps wait([&] { pair.serviceBoth(); });
    CallsBack a(*pair.a, wait), b(*pair.b, wait);
    EXPECT_EQ(a.call(4), "54321");
    EXPECT_EQ(b.call(1), "21");
    EXPECT_EQ(wait.taken == 0, make == notifyingDirectPair);
    EXPECT_EQ(STPTransport::getMessageDepth(), 0);
    EXPECT_EQ(STPTransport::currentContext().depth, 0);
  }
}

// A call to a peer that has yet to answer.
class AwaitResponse : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(STPTransport::getMessageDepth(), 0); }

  STPError await(RetryHandler* handler, RetryCondition* condition = nullptr) {
    STPError error;
    reply.reset(transport.awaitResponse(sequence, handler, condition, &error));
    EXPECT_EQ(!reply, error.failed());
    return error;
  }

  static auto IsTimeout() { return IsError(7, "[awaitResponse]: reached timeout while waiting to receive response"); }

  SocketPeer peer;
  STPTransport& transport = *peer.transport;
  int sequence = transport.sendMessage(request(transport, 1).get(), nullptr, nullptr);
  Received reply;
};

TEST_F(AwaitResponse, LeavesAnOuterReplyForItsOwnWaiter) {
  const int inner = transport.sendMessage(request(transport, 1).get(), nullptr, nullptr);
  peer.send(Wire{.reply_to = sequence, .type = -1, .body = "out."}.bytes() +
            Wire{.reply_to = inner, .type = -1}.bytes());
  EXPECT_TRUE(Received(transport.awaitResponse(inner, nullptr, nullptr, nullptr)));
  ASSERT_THAT(await(nullptr), IsSuccess());
  EXPECT_STREQ(reply->bodyStart(), "out.");
}

TEST_F(AwaitResponse, SharesAnAwaitedPacketWithItsListener) {
  Recorder recorder(transport);
  peer.send(Wire{.reply_to = sequence, .id = 4}.bytes());
  EXPECT_THAT(await(nullptr), IsSuccess());
  EXPECT_THAT(recorder.ids, ElementsAre(4));
  EXPECT_FALSE(recorder.was_exclusive);
}

TEST_F(AwaitResponse, TimesOutWithoutSpoilingTheNextSend) {
  Steps wait([&] { transport.serviceOnce(0, nullptr); }, 3);
  EXPECT_THAT(await(&wait), IsTimeout());
  EXPECT_EQ(wait.taken, 3);

  STPError error;
  CellPeer direct;
  Steps give_up([] {}, 1);
  EXPECT_EQ(
      direct.transport->awaitResponse(direct.transport->sendMessage(request(transport, 1).get(), nullptr, nullptr),
                                      &give_up, nullptr, nullptr),
      nullptr);
  for (STPTransport* sender : {&transport, direct.transport.get()}) {
    EXPECT_EQ(sender->sendMessage(request(*sender, 2).get(), nullptr, &error), 3);
    EXPECT_THAT(error, IsSuccess());
  }
}

TEST_F(AwaitResponse, DropsAReplyThatComesAfterTheWaitGaveUp) {
  Steps give_up([] {}, 1);
  EXPECT_THAT(await(&give_up), IsTimeout());
  const int next = transport.sendMessage(request(transport, 1).get(), nullptr, nullptr);
  Recorder recorder(transport);
  recorder.obeyDeliveryRule(transport);

  // The late reply and a request, both from the peer at depth 1, inside a call of this side.
  peer.send(Wire{.reply_to = sequence, .type = -1, .body = "late"}.bytes() + Wire{.id = 3}.bytes());
  transport.handleRead(nullptr);
  EXPECT_THAT(recorder.ids, ElementsAre(3));
  EXPECT_EQ(Received(transport.takeReply(sequence)), nullptr);

  peer.send(Wire{.reply_to = next, .type = -1, .body = "mine"}.bytes());
  sequence = next;
  ASSERT_THAT(await(nullptr), IsSuccess());
  EXPECT_STREQ(reply->bodyStart(), "mine");
}

// A call of this side that is waited for over the cells, so that each step reads exactly what it is given.
class AwaitOverCells : public testing::Test {
 protected:
  AwaitOverCells() { recorder.obeyDeliveryRule(transport); }
  void TearDown() override { EXPECT_EQ(STPTransport::getMessageDepth(), 0); }

  // Waits one step, which brings `bytes` and then runs `after`, if given.
  STPError await(const std::string& bytes, const std::function<void()>& after = nullptr) {
    const auto bring = [&] {
      peer.feed(bytes);
      if (after) after();
    };
    Steps step(bring, 1);
    STPError error;
    reply.reset(transport.awaitResponse(sequence, &step, nullptr, &error));
    return error;
  }

  // Whether a request of the peer at depth 1 is handled at once inside a call of this side.
  bool requestGetsThroughWhileNested() {
    recorder.ids.clear();
    const InExchange calling(9, 0);
    EXPECT_THAT(peer.feed(Wire{.id = 5}.bytes()), IsSuccess());
    return recorder.ids == std::vector{5};
  }

  CellPeer peer;
  STPTransport& transport = *peer.transport;
  Recorder recorder{transport};
  int sequence = transport.sendMessage(request(transport, 1).get(), nullptr, nullptr);
  Received reply;
};

TEST_F(AwaitOverCells, ANestedCallThatGivesUpLeavesTheOuterCallItsReply) {
  STPError nested;
  recorder.then = [&](STPReceivedMessage& packet) {
    if (packet.header.id != 3) return;
    const InExchange handling(packet.header.call_chain_id, packet.header.depth, packet.header.flags);
    Steps give_up([] {}, 1);
    const int inner = transport.sendMessage(request(transport, 1).get(), nullptr, nullptr);
    EXPECT_EQ(Received(transport.awaitResponse(inner, &give_up, nullptr, &nested)), nullptr);
  };

  // The request, then the outer reply, in one pass.
  EXPECT_THAT(await(Wire{.id = 3}.bytes() + Wire{.reply_to = sequence, .type = -1, .body = "mine"}.bytes()),
              IsSuccess());
  EXPECT_THAT(nested, IsError(7, "[awaitResponse]: reached timeout while waiting to receive response"));
  ASSERT_TRUE(reply);
  EXPECT_STREQ(reply->bodyStart(), "mine");
  EXPECT_TRUE(requestGetsThroughWhileNested());
}

TEST_F(AwaitOverCells, AWaitThatFailsDropsTheReplyThatHasComeAlready) {
  // The step fails on a live connection after the reply has come.
  const Message invalid(transport.newMessage(2, 1, STPType::kInvalid, 0, 0));
  EXPECT_THAT(await(Wire{.reply_to = sequence, .type = -1, .body = "lost"}.bytes(),
                    [&] { EXPECT_EQ(transport.enqueueMessage(invalid.get()), 0); }),
              IsError(3, "[enqueueMessage]: invalid message header"));
  EXPECT_EQ(reply, nullptr);
  EXPECT_TRUE(requestGetsThroughWhileNested());
  EXPECT_EQ(Received(transport.takeReply(sequence)), nullptr);
}

TEST_F(AwaitOverCells, AWaitEndsWithItsConnectionAndLeavesTheNextOneAlone) {
  EXPECT_THAT(await("",
                    [&] {
                      transport.disconnect(nullptr);
                      peer.reconnect();
                    }),
              IsError(5, "[awaitResponse]: connection closed while waiting to receive response"));

  // The first call on the new connection has the sequence of the old call, and its reply comes before its wait.
  ASSERT_EQ(transport.sendMessage(request(transport, 1).get(), nullptr, nullptr), sequence);
  peer.feed(Wire{.reply_to = sequence, .type = -1, .body = "mine"}.bytes());
  EXPECT_THAT(await(""), IsSuccess());
  ASSERT_TRUE(reply);
  EXPECT_STREQ(reply->bodyStart(), "mine");
}

TEST_F(AwaitOverCells, AWaitWhoseConnectionWasReplacedLeavesTheNewCallWithItsSequenceItsReply) {
  // Within the wait: the first call on the new connection has the sequence of the old call, and its reply comes before
  // its own wait.
  EXPECT_THAT(await("",
                    [&] {
                      transport.disconnect(nullptr);
                      peer.reconnect();
                      ASSERT_EQ(transport.sendMessage(request(transport, 1).get(), nullptr, nullptr), sequence);
                      peer.feed(Wire{.reply_to = sequence, .type = -1, .body = "mine"}.bytes());
                    }),
              IsError(5, "[awaitResponse]: connection closed while waiting to receive response"));
  EXPECT_EQ(reply, nullptr);

  EXPECT_THAT(await(""), IsSuccess());
  ASSERT_TRUE(reply);
  EXPECT_STREQ(reply->bodyStart(), "mine");
}

TEST_F(AwaitResponse, ObeysAConditionOnlyForThisWait) {
  struct : RetryCondition {
    bool allowRetry() override { return false; }
  } veto;
  Steps wait([] {});
  EXPECT_THAT(await(&wait, &veto), IsTimeout());
  EXPECT_TRUE(wait.retryOp());
}

TEST_F(AwaitResponse, EndsWhenThePeerCloses) {
  ASSERT_TRUE(peer.receive(48));
  peer.close();
  EXPECT_THAT(await(nullptr), IsError(5, "[handleRead]: peer has closed connection"));
}

TEST_F(AwaitResponse, EndsWhenTheHandlerOfADelayedPacketDisconnects) {
  Recorder recorder(transport);
  recorder.takes = [offers = 0](STPReceivedMessage&) mutable { return ++offers > 1; };
  recorder.then = [&](STPReceivedMessage&) { transport.disconnect(nullptr); };
  peer.send(Wire{}.bytes());
  EXPECT_THAT(await(nullptr), IsError(5, "[awaitResponse]: connection closed while waiting to receive response"));
}

TEST(SendMessage, ReportsEveryWayInWhichThePacketDidNotGetOut) {
  const struct {
    std::function<void(SocketPeer&)> step;
    int code;
    const char* message;
  } cases[] = {
      {[](SocketPeer&) {}, 7, "[sendMessage]: reached timeout while waiting to send message"},
      {[](SocketPeer& peer) { peer.transport->disconnect(nullptr); }, 5,
       "[sendMessage]: connection closed while waiting to send message"},
      {[](SocketPeer& peer) {
         peer.transport->disconnect(nullptr);
         static int none = 0;
         static char* no_data = nullptr;
         peer.transport->attachSharedBuffers(false, &none, &none, &none, &no_data, nullptr, 0);
       },
       5, "[sendMessage]: connection closed while waiting to send message"},
      {[](SocketPeer& peer) {
         ASSERT_TRUE(platform::shutdownSocket(peer.transport->getFD()));
         peer.transport->handleWrite(nullptr);
       },
       1, "[handleWrite]: "},
  };
  for (const auto& failure : cases) {
    SocketPeer peer;
    Steps wait([&] { failure.step(peer); }, 1);
    STPError error;
    const Message message = request(*peer.transport, 1, std::string(kMoreThanSocketsHold, 'x'));
    EXPECT_EQ(peer.transport->sendMessage(message.get(), &wait, &error), 0);
    EXPECT_EQ(error.code, failure.code);
    EXPECT_THAT(error.message, testing::StartsWith(failure.message));
    EXPECT_EQ(STPTransport::getMessageDepth(), 0);
  }
}

// The packet went with the old connection: what the new one has to write is not the send's to wait for.
TEST(SendMessage, EndsWithItsConnectionWhenTheNextOneHasOutputOfItsOwn) {
  SocketPeer peer;
  int client = platform::kNoSocket;
  const ScopeGuard closed([&] {
    if (client != platform::kNoSocket) platform::closeSocket(client);
  });
  Steps wait(
      [&] {
        if (client != platform::kNoSocket) return;
        peer.transport->disconnect(nullptr);
        client = STPTransport::connectToServer("127.0.0.1", listenOnLoopback(*peer.transport), nullptr);
        acceptOneClient(*peer.transport);
        const Message own = request(*peer.transport, 2, std::string(kMoreThanSocketsHold, 'y'));
        ASSERT_NE(peer.transport->enqueueMessage(own.get()), 0);
      },
      20);
  STPError error;
  const Message message = request(*peer.transport, 1, std::string(kMoreThanSocketsHold, 'x'));
  EXPECT_EQ(peer.transport->sendMessage(message.get(), &wait, &error), 0);
  EXPECT_THAT(error, IsError(5, "[sendMessage]: connection closed while waiting to send message"));
  EXPECT_EQ(wait.taken, 1);
}

TEST(AwaitSync, CompletesOnBothSides) {
  const TransportPair pair = tcpPair();
  STPError a_error, b_error;
  Steps other_side([&] {
    pair.a->handleWrite(nullptr);
    pair.b->awaitSync(2, 1, nullptr, &b_error);
    pair.a->serviceOnce(120000, nullptr);
  });
  pair.a->awaitSync(1, 2, &other_side, &a_error);
  EXPECT_THAT(a_error, IsSuccess());
  EXPECT_THAT(b_error, IsSuccess());
  EXPECT_EQ(other_side.taken, 1);
}

TEST(AwaitSync, IgnoresTheSyncOfAnotherRoute) {
  CellPeer peer;
  const InExchange exchange(9, 0);
  Steps wait([&] { peer.feed(Wire{.sender = 3, .type = 5}.bytes()); }, 2);
  STPError error;
  peer.transport->awaitSync(2, 1, &wait, &error);
  EXPECT_THAT(error, IsError(7, "[awaitSync]: reached timeout while waiting to receive sync packet"));
  EXPECT_EQ(peer.drain(), words({44, 4, 2, 1, 2, 0, 5, 0, 0, 9, 1, 0}));
}

TEST(Service, NeedsALiveTransport) {
  SocketPeer peer;
  const Ref<STPTransport> idle = newTransport();
  STPError error;
  idle->serviceOnce(0, &error);
  EXPECT_THAT(error, IsError(1, "[serviceOnce]: not bound and not listening."));

  Recorder recorder(*peer.transport);
  peer.send(Wire{}.bytes());
  UTSplaySet<STPTransport*> transports;
  transports.insert(peer.transport.get());
  transports.insert(idle.get());
  STPTransport::serviceFirst(0, transports, &error);
  EXPECT_THAT(error, IsError(1, "[serviceFirst]: not bound and not listening."));
  EXPECT_THAT(recorder.ids, IsEmpty());
}

TEST(Service, ServesSeveralTransportsAndReportsTheOneThatFailed) {
  for (const int bad : {0, 1}) {
    SocketPeer peers[2];
    Recorder recorder(*peers[1 - bad].transport);
    UTSplaySet<STPTransport*> transports;
    for (const SocketPeer& peer : peers) transports.insert(peer.transport.get());
    peers[bad].send(words({1, 1}));
    peers[1 - bad].send(Wire{.id = 6}.bytes());
    STPError error;
    STPTransport::serviceFirst(0, transports, &error);
    EXPECT_THAT(error, IsError(1, "[handleRead]: remote host sent invalid packet"));
    EXPECT_THAT(recorder.ids, ElementsAre(6));
  }
}

TEST(Service, SeveralTransportsHandOutWhatTheyHoldBeforeTheyWait) {
  SocketPeer peer;
  Recorder recorder(*peer.transport);
  recorder.takes = [offers = 0](STPReceivedMessage&) mutable { return ++offers > 1; };
  peer.send(Wire{.id = 8}.bytes());
  peer.transport->handleRead(nullptr);
  ASSERT_TRUE(peer.transport->hasDelayed());

  UTSplaySet<STPTransport*> transports;
  transports.insert(peer.transport.get());
  STPError error;
  // Nothing more arrives: a pass that waited before it parsed would find nothing.
  STPTransport::serviceFirst(120000, transports, &error);
  EXPECT_THAT(error, IsSuccess());
  EXPECT_THAT(recorder.ids, ElementsAre(8));
}

TEST(Service, ASelectThatFailsEndsTheConnectionOfOneButNotOfSeveral) {
  SocketPeer peer;
  // Behind the transport's back, so that the platform's wait refuses the socket.
  ASSERT_TRUE(platform::closeSocket(peer.transport->getFD()));
  UTSplaySet<STPTransport*> transports;
  transports.insert(peer.transport.get());
  STPError error;
  STPTransport::serviceFirst(0, transports, &error);
  EXPECT_THAT(error, IsError(1, "[serviceFirst]: select error"));
  EXPECT_TRUE(peer.transport->isConnected());

  EXPECT_THAT(stderrOf([&] { peer.transport->serviceOnce(0, &error); }), HasSubstr(": close of socket "));
  EXPECT_THAT(error, IsError(1, "[serviceOnce]: select error, closing connection"));
  EXPECT_TRUE(peer.transport->isDead());
}

TEST(STPRetry, ServicesItsTransportWhileThatIsSound) {
  CellPeer peer;
  Recorder recorder(*peer.transport);
  STPRetryHandler handler(peer.transport.get());
  peer.offer(Wire{.id = 1}.bytes());
  handler.waitStep();
  EXPECT_THAT(recorder.ids, ElementsAre(1));
  EXPECT_TRUE(handler.retryOp());

  peer.transport->getError()->code = STPError::kMisuse;
  EXPECT_FALSE(handler.retryOp());
  peer.transport->disconnect(nullptr);
  EXPECT_FALSE(handler.retryOp());
  EXPECT_FALSE(STPRetryHandler().retryOp());
}

TEST(STPRetry, TracesWhyItGivesUp) {
  CellPeer peer;
  STPTransport& transport = *peer.transport;
  STPRetryHandler handler(&transport);
  const HostLog log;
  EXPECT_TRUE(handler.retryOp());

  // A call that gave up at the top level leaves its error on the connection.
  Steps give_up([] {}, 1);
  const int sequence = transport.sendMessage(request(transport, 1).get(), nullptr, nullptr);
  EXPECT_EQ(Received(transport.awaitResponse(sequence, &give_up, nullptr, nullptr)), nullptr);
  EXPECT_FALSE(handler.retryOp());

  // The limit is asked first.
  TimeoutSTPRetryHandler expired(&transport, 0);
  expired.start();
  EXPECT_FALSE(expired.retryOp());

  transport.disconnect(nullptr);
  EXPECT_FALSE(handler.retryOp());
  EXPECT_FALSE(STPRetryHandler().retryOp());
  EXPECT_THAT(log.texts("retryOp"),
              ElementsAre("bool STPRetryHandler::retryOp(): Transport error: [awaitResponse]: reached timeout while "
                          "waiting to receive response",
                          "bool RetryHandler::retryOp(): Time limit exceeded",
                          "bool STPRetryHandler::retryOp(): Transport dead",
                          "bool STPRetryHandler::retryOp(): Transport dead"));
}

TEST(STPRetry, ATimeoutIsInMilliseconds) {
  CellPeer peer;
  EXPECT_EQ(TimeoutSTPRetryHandler(peer.transport.get(), 10000).getLimit(), 10000);
  TimeoutSTPRetryHandler at_once(peer.transport.get(), 0);
  at_once.start();
  EXPECT_FALSE(at_once.retryOp());
}

}  // namespace
