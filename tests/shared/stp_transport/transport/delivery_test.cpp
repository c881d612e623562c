/*
 * Checks when a transport may hand a packet to its listener, how packets it had to put off come
 * out later, and how new messages are stamped with a chain id and a depth. The rule rests on call
 * state shared by the whole process, a nesting depth plus a stack of contexts, and on replies
 * lying unclaimed in the transport. That state must be level again before the next test runs.
 */
#include "peers.h"
#include "support/fresh_process.h"

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::IsEmpty;

namespace {

// The high half, 0x8005, is the originator and the low half, 9, the counter. The top bit makes the
// int negative, so splitting it must not depend on its sign.
constexpr int kChain = static_cast<int>(0x80050009);

bool canDeliver(const CellPeer& peer, const Wire& packet) { return peer.transport->canDeliver(packet.parsed().get()); }

std::pair<int, int> stampOf(STPMessage* made) {
  const Message message(made);
  return {message->header.call_chain_id, message->header.depth};
}

TEST(DeliveryRule, InsideAnExchange) {
  CellPeer peer;
  // Nobody awaits this reply, so it stays in the transport for the whole test. The cases from
  // sender 3 are measured against its depth of 4; 0x10004 has 4 in its low half and so counts as
  // equal.
  peer.feed(Wire{.sender = 3, .reply_to = 8, .type = -1, .depth = 4}.bytes());
  const struct {
    const char* what;
    Wire packet;
    bool deliverable;
  } cases[] = {
      {"unrestricted", {}, true},
      {"restricted", {.flags = 4}, false},
      {"restricted reply", {.reply_to = 1, .flags = 4}, true},
      {"always deliverable", {.flags = 0x14}, true},
      {"deeper in the chain", {.flags = 4, .chain = kChain, .depth = 2}, true},
      {"as deep in the chain", {.flags = 4, .chain = kChain, .depth = 1}, false},
      {"deeper only in the high half", {.flags = 4, .chain = kChain, .depth = 0x10001}, false},
      {"another counter", {.flags = 4, .chain = kChain + 1, .depth = 2}, false},
      {"another originator", {.flags = 4, .chain = kChain + 0x10000, .depth = 2}, false},
      {"behind its sender's reply", {.sender = 3, .flags = 0x10, .depth = 0x10004}, false},
      {"at another depth than that reply", {.sender = 3, .depth = 5}, true},
      {"behind another sender's reply", {.depth = 4}, true},
  };
  for (const auto& [what, packet, deliverable] : cases) {
    EXPECT_TRUE(canDeliver(peer, packet)) << what << ", at top level";
    const InExchange exchange(kChain, 1);
    EXPECT_EQ(canDeliver(peer, packet), deliverable) << what;
  }
}

TEST(DeliveryRule, UnderADepthGuardNoChainIsAwaited) {
  CellPeer peer;
  const STPMessageDepthGuard nested(true);
  EXPECT_TRUE(canDeliver(peer, {}));
  EXPECT_FALSE(canDeliver(peer, {.flags = 4, .depth = 9}));
}

TEST(Delay, AnExclusiveWaitLetsInOnlyItsOwnChainAndTheRestFollowsInOrder) {
  CellPeer peer;
  STPTransport& transport = *peer.transport;
  Recorder recorder(transport);
  recorder.obeyDeliveryRule(transport);
  const Message call = request(transport, 0x41);
  const int chain = call->header.call_chain_id;
  const int sequence = transport.sendMessage(call.get(), nullptr, nullptr);

  Steps wait([&] {
    // The call was stamped with depth 1, so packet 2, on its chain at depth 2, belongs to work
    // done for it. Packets 1 and 3 carry chain 0 and are put off until the wait ends.
    peer.feed(Wire{.id = 1}.bytes() + Wire{.id = 2, .chain = chain, .depth = 2}.bytes() + Wire{.id = 3}.bytes());
    EXPECT_FALSE(transport.hasBufferedWork());
    peer.feed(Wire{.reply_to = sequence, .type = -1}.bytes());
  });
  EXPECT_TRUE(Received(transport.awaitResponse(sequence, &wait, nullptr, nullptr)));
  EXPECT_THAT(recorder.ids, ElementsAre(2));
  EXPECT_TRUE(transport.hasBufferedWork());

  peer.feed(Wire{.id = 4}.bytes());
  EXPECT_THAT(recorder.ids, ElementsAre(2, 1, 3, 4));
  EXPECT_FALSE(transport.hasDelayed());
  const STPMessageDepthGuard nested(true);
  EXPECT_TRUE(canDeliver(peer, {})) << "the wait is still counted";
}

TEST(Delay, NothingIsDeliveredWhileASendIsWriting) {
  SocketPeer peer;
  STPTransport& transport = *peer.transport;
  Recorder recorder(transport);
  recorder.obeyDeliveryRule(transport);
  peer.send(Wire{.id = 1, .flags = 0x10}.bytes());

  Steps wait([&] {
    transport.serviceOnce(0, nullptr);
    peer.receiveSome();
  });
  EXPECT_EQ(transport.sendMessage(request(transport, 2, std::string(kMoreThanSocketsHold, 'x')).get(), &wait, nullptr),
            2);
  EXPECT_THAT(recorder.ids, IsEmpty());
  EXPECT_TRUE(transport.hasDelayed());
  // No more bytes will come, so a pass that waited for input before looking at the put-off packet
  // would hang here.
  transport.serviceOnce(INT_MAX, nullptr);  // must not block
  EXPECT_THAT(recorder.ids, ElementsAre(1));
}

TEST(Delay, AListenerThatKeepsRefusingNeitherHangsThePassNorLosesTheOrder) {
  CellPeer peer;
  Recorder recorder(*peer.transport);
  bool ready = false;
  recorder.takes = [&](STPReceivedMessage&) { return ready; };
  for (const int id : {1, 2, 3}) peer.feed(Wire{.id = id}.bytes());
  ready = true;
  // Runs with no new bytes: the refused packets are offered again from what the transport has
  // kept.
  peer.transport->parsePackets(nullptr);
  EXPECT_THAT(recorder.ids, ElementsAre(1, 2, 3));
}

TEST(CallState, EachTopLevelMessageStartsAChain) {
  inFreshProcess([] {
    const Ref<STPTransport> transport = newTransport();
    const auto next = [&] { return stampOf(transport->newMessage(2, 1, 14, 0, 0)); };
    EXPECT_EQ(next(), std::pair(1, 1));
    transport->setOriginatorId(7);
    EXPECT_EQ(next(), std::pair(0x70002, 1));
    {
      const InExchange exchange(kChain, 2);
      EXPECT_EQ(next(), std::pair(kChain, 3));
    }
    EXPECT_EQ(stampOf(STPTransport::makeReply(2, 1, 5, 0)), std::pair(0x70000, 0));
    EXPECT_EQ(next(), std::pair(0x70003, 1));
    // Counter 3 was used last, so the loop uses up 4 to 65534. The next stamp gets 0xFFFF, and the
    // one after wraps to 1, skipping the 0 that a reply made outside an exchange carries.
    for (int counter = 4; counter < 65535; ++counter) STPTransport::contextForNewMessage();
    EXPECT_EQ(next(), std::pair(0x7FFFF, 1));
    EXPECT_EQ(next(), std::pair(0x70001, 1));
  });
}

TEST(CallState, TheDepthGuardStaysBalancedWhenTransportsComeAndGo) {
  Ref<STPTransport> transport;
  {
    const STPMessageDepthGuard guard(true);
    // Taken before a transport exists, the first guard must not count as nesting once one does,
    // nor push the depth below 0 when it ends.
    transport = newTransport();
    const STPMessageDepthGuard disabled(false);
    EXPECT_FALSE(STPTransport::isNested());
  }
  {
    const STPMessageDepthGuard guard(true);
    EXPECT_EQ(STPTransport::getMessageDepth(), 1);
    transport.reset();
  }
  EXPECT_EQ(STPTransport::getMessageDepth(), 0);
}

TEST(CallState, TheLastTransportTakesTheContextsWithIt) {
  Ref<STPTransport> transport = newTransport();
  STPTransport::pushContext(kChain, 3, 0);
  // A transport that goes while another lives must leave the context stack alone.
  newTransport().reset();
  EXPECT_EQ(STPTransport::currentContext().depth, 3);
  transport.reset();
  EXPECT_EQ(STPTransport::currentContext().depth, 0);
}

TEST(CallStateDeathTest, AnUnbalancedDepthIsFatal) {
  EXPECT_EXIT(STPTransport::decMessageDepth(), ExitedWithCode(1), "Decrement with negative message depth! -1");
}

}  // namespace
