/*
 * Feeds packets to a server endpoint and compares the handlers that ran, kept in its events, with
 * the packets that came back, which sent() takes off the wire. The first cases deliver at the
 * outermost level and cover replies, lookup by id or name, and connections that end or change
 * under a handler. The NestedDelivery cases raise the static message depth so that restricted
 * packets are put off. They then follow the references between packet, endpoint and transport
 * until delivery, disconnection or bad input releases them.
 */
#include <gmock/gmock.h>

#include "shared/core/scope_guard.h"
#include "shared/stp_transport/endpoint/foreground.h"
#include "shared/switches/gen_switch.h"
#include "support/host_log.h"
#include "support/stderr_of.h"
#include "wired_server.h"

extern GSwitch RefTransportForDeliver;

namespace {

using testing::HasSubstr;

using Delivery = WiredServer;

constexpr const char* kLogName = "STP__Test [2,1]";

TEST_F(Delivery, TheReplyCarriesTheRequestsSequenceAndCallChain) {
  server->answer = [&](int, STPReceivedMessage* request) {
    EXPECT_EQ(server->getCallDepth(), 1);
    return "twice:" + std::to_string(2 * stp_ascii_get_u32(request, "n"));
  };
  // Flag 0x1 asks for a reply, so the second packet gets none. The value 0x15 is 21, doubled to
  // 42, and the reply repeats the request's chain and depth.
  receive({.id = 1, .flags = 0x41, .body = "erase n:0x15 ", .chain = 0x7FFF0123, .depth = 4});
  receive({.id = 0, .flags = 0x2, .body = "detect "});

  EXPECT_EQ(sent(), (Packets{{-1, -1, 0, "twice:42", kSequence, 0x7FFF0123, 4}}));
  EXPECT_EQ(server->events, (Strings{"enter", "erase 1", "leave", "enter", "detect 0", "leave"}));
}

TEST_F(Delivery, WithoutAnIdTheNameDecidesAndAnUnknownMessageIsStillAnswered) {
  server->answer = [](int id, STPReceivedMessage* request) {
    // An id found by name is written into the header before the handler runs, so both agree.
    EXPECT_EQ(request->header.id, id);
    return "";
  };
  receive({.id = -1, .flags = 0x1, .body = "urgent a:0x1 "});
  // "urge" is a mere prefix of "urgent" and must not match it. It reaches the handler as -1, while
  // 1000 is passed on as it stands, without a lookup of "detect".
  receive({.id = -1, .flags = 0x1, .body = "urge a:0x1 "});
  receive({.id = 1000, .flags = 0x1, .body = "detect "});

  EXPECT_EQ(server->events,
            (Strings{"enter", "urgent 2", "leave", "enter", "urge -1", "leave", "enter", "detect 1000", "leave"}));
  EXPECT_EQ(sent(), Packets(3, reply("")));
}

TEST_F(Delivery, ACommandsResultComesBackInTheReply) {
  receive({13, -1, 0x1, "erase __action:0x6 "});
  EXPECT_EQ(server->events, (Strings{"enter", "command 1", "leave"}));
  EXPECT_EQ(sent(), Packets{reply("__ret:0x7 ")});
}

TEST_F(Delivery, WhatNobodyHandlesIsWarnedOfAndAnswered) {
  // Overrides nothing but the route numbers, so the base class's own handlers receive the packets.
  struct Bare : STPSpecClass {
    int defaultLocalRN() override { return 2; }
    int defaultRemoteRN() override { return 1; }
  };
  server.reset();
  const auto bare = Ref<Bare>::adopt(new Bare);
  bare->setTransport(transport.get(), 0, 0, 0);

  EXPECT_THAT(stderrOf([&] { receive({13, 0, 0x1}); }), HasSubstr("unexpected stp command message"));
  EXPECT_THAT(stderrOf([&] { receive({14, 0, 0x1}); }), HasSubstr("unexpected stp ascii message"));
  EXPECT_THAT(stderrOf([&] { receive({15, 0, 0x1}); }), HasSubstr("unexpected stp binary message"));
  // Type 12 is answered like the others but causes no warning.
  EXPECT_EQ(stderrOf([&] { receive({12, 5, 0x1}); }), "");
  EXPECT_EQ(sent(), (Packets{reply("__ret:0x0 "), reply(""), reply(""), reply("")}));

  // Handed to deliver directly. An unknown type is warned of, and deliver still returns true.
  STPReceivedMessage strange("");
  EXPECT_THAT(stderrOf([&] { EXPECT_TRUE(bare->deliver(&strange, 16, 0)); }),
              HasSubstr("Unknown STP message type received"));
}

TEST_F(Delivery, ADisconnectedEndpointHandlesARequestAndSendsNoReply) {
  const HostLog host;
  server->markSendDown();
  server->markReceiveDown();
  receive({.flags = 0x1, .body = "detect ", .chain = 9});

  EXPECT_EQ(server->events, (Strings{"enter", "detect 0", "leave"}));
  EXPECT_EQ(sent(), Packets{});
  // The second number in the brackets is the request's chain, 9.
  EXPECT_EQ(host.texts(kLogName), Strings{"Note: Delivering when receiving is down: detect (77,9)"});
}

TEST_F(Delivery, TheReplyGoesOutEvenIfTheHandlerDetachesTheEndpoint) {
  server->answer = [&](int, STPReceivedMessage*) {
    // The endpoint no longer knows the transport when the handler returns, so the reply has to go
    // out on the one that brought the request.
    server->setTransport(nullptr, 0, 0, 0);
    return "bye";
  };
  receive({.flags = 0x1, .body = "detect "});
  EXPECT_EQ(sent(), Packets{reply("bye")});
}

TEST_F(Delivery, TheReplyOfAHandlerThatEndedTheConnectionGoesNowhere) {
  server->answer = [&](int, STPReceivedMessage*) {
    transport->disconnect(nullptr);
    return "late";
  };
  offer({{.flags = 0x1, .body = "detect "}});
  STPError error;
  transport->handleRead(&error);
  EXPECT_EQ(std::pair(error.code, std::string(error.message)), std::pair(0, std::string()));

  // A reply kept back in a queue would come out on the new connection, so the check has to wait
  // until there is one.
  reconnect();
  EXPECT_EQ(sent(), Packets{});
}

TEST_F(Delivery, TheReplyOfAHandlerWhoseConnectionWasReplacedGoesNowhere) {
  negotiate();
  sent();  // what negotiation wrote
  const auto replace_connection = [&] {
    transport->disconnect(nullptr);
    reconnect();
  };
  // Its single step swaps the connection, which puts the change inside the wait of the handler's
  // own send.
  ScriptedWait replacing(1, replace_connection);
  const std::function<void()> replacements[] = {
      replace_connection, [&] { server->send("read", "", &replacing); },  // inside a nested wait
  };
  for (const auto& replace : replacements) {
    server->answer = [&](int, STPReceivedMessage*) {
      replace();
      return "late";
    };
    receive({.flags = 0x1, .body = "detect "});
    EXPECT_EQ(sent(), Packets{}) << "the reply to a request of the old connection went out on the new one";

    // A request that arrives on the new connection must be answered, so dropping the late reply
    // may not silence the transport for good.
    server->answer = nullptr;
    receive({.flags = 0x1, .body = "detect "});
    EXPECT_EQ(sent(), Packets{reply("")});
  }
}

TEST_F(Delivery, ARowWithFlag0x80BringsTheWindowForwardOnceBeforeEachHandling) {
  // The counter is shared by the process, so the test measures from its present value.
  const int before = stp_foreground_requests();
  std::vector<int> seen;
  server->answer = [&](int, STPReceivedMessage*) {
    seen.push_back(stp_foreground_requests() - before);
    return "";
  };
  // The request to come forward is made before the handler runs, whether the row is found by id or
  // by name: the handler sees 1, then 2. "detect" has no such flag and leaves the count at 2.
  receive({.id = 2, .body = "urgent "});
  receive({.id = -1, .body = "urgent "});
  receive({.id = 0, .body = "detect "});
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(stp_foreground_requests() - before, 2);
}

TEST_F(Delivery, TheDefaultLogIsHeardOnlyByARegisteredHost) {
  EXPECT_EQ(server->sendLog(), nullptr);
  negotiate();

  // Registered after negotiation, so that the log holds nothing but the two exchanges below.
  const HostLog host;
  server->send("notify");
  receive({.flags = 0x1, .body = "detect "});
  EXPECT_EQ(host.texts(kLogName), Strings{"SEND: notify: "});
  EXPECT_EQ(host.markers(), (std::vector<std::pair<int, int>>{{21, 42}, {20, 42}, {21, 42}}));
}

// Packets that arrive inside a call of another chain.
class NestedDelivery : public WiredServer {
 protected:
  // The raised depth stands for a call in progress, and chain 9 marks the packets as no part of
  // it. Restricted ones are therefore put off, not handled.
  void receiveNested(Packets packets) {
    const STPMessageDepthGuard nested(true);
    for (Packet& packet : packets) {
      packet.chain = 9;
      receive(packet);
    }
  }

  // Leaves the server with a put-off packet, abandoned by its owner and the only holder of its transport, whose id
  // this returns.
  int abandonWithTransport() {
    // The id is fetched while there is still a pointer to ask. Afterwards a ring keeps everything
    // alive: the transport holds the packet, the packet the endpoint, and the endpoint the
    // transport.
    STPNotifyCallback notify = nullptr;
    int id = 0;
    EXPECT_TRUE(transport->getNotifyCallback(&notify, &id));
    server->on_destroy = [this] { destroyed = true; };
    receiveNested({{14, 1, 0x2, "erase "}});
    server.reset();
    transport.reset();
    EXPECT_NE(STPTransport::findById(id), nullptr);
    return id;
  }

  // Wakes a transport as its peer does, while its packets are still put off.
  static void notifyNested(int id) {
    // Without the raised depth this pass could deliver the put-off packets, and they would free
    // the endpoint before the bad input did.
    const STPMessageDepthGuard nested(true);
    STPTransport::directNotify(id);
  }

  HostLog host;
  // A member, because the callback set in abandonWithTransport runs after that function has
  // returned.
  bool destroyed = false;
};

TEST_F(NestedDelivery, RestrictedPacketsWaitAndOthersOvertakeThem) {
  // "erase" waits and "detect" passes though neither has flag 0x4, so the message decides there.
  // Of the two packets of type 12, the one with 0x4 passes and the other is put off.
  receiveNested({{14, 1, 0x1, "erase "}, {12, 9, 0x2}, {12, 8, 0x6}, {14, 2, 0x6, "urgent "}, {14, 0, 0x2, "detect "}});
  EXPECT_EQ(server->events, (Strings{"enter", "urgent 2", "leave", "enter", "detect 0", "leave"}));
  EXPECT_EQ(sent(), Packets{});

  // Now at depth 0, the put-off packets are delivered in the order they came. Only "erase" asked
  // for a reply, and the references they held are released.
  transport->parsePackets(nullptr);
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_EQ(server->getRefCount(), 1);
  EXPECT_EQ(host.texts(kLogName), (Strings{
                                      "Note: Delaying delivery of erase (77,9)",
                                      "Note: Delaying delivery of N/A (77,9)",
                                      "Note: Delivered delayed message erase (77,9)",
                                      "Note: Delivered delayed message N/A (77,9)",
                                      "Note: Finished delivering all delayed messages on connection",
                                  }));
}

TEST_F(NestedDelivery, AnAbandonedEndpointLivesUntilItsLastDelayedPacket) {
  int handled = 0;
  // Stays -1 if the endpoint is not destroyed at all, which a start at 0 would not tell apart from
  // destruction before the first packet.
  int handled_at_destruction = -1;
  server->answer = [&](int, STPReceivedMessage*) { return std::to_string(++handled); };
  server->on_destroy = [&] { handled_at_destruction = handled; };
  receiveNested({{14, 1, 0x2, "erase "}, {14, 1, 0x2, "erase "}});
  server.reset();

  transport->parsePackets(nullptr);
  EXPECT_EQ(handled_at_destruction, 2);
  EXPECT_EQ(host.texts(kLogName).back(),
            "Note: Destroying STPSpecClass after delivering last delayed message on connection");
}

TEST_F(NestedDelivery, AnEndpointThatLeavesTheRouteOfItsDelayedPacketsGoesWithItsOwner) {
  bool destroyed = false;
  server->on_destroy = [&] { destroyed = true; };
  receiveNested({{14, 1, 0x2, "erase "}});
  // Leaving the transport gives up the references of the put-off packets at once, so the owner's
  // is the only one left. The packet itself stays behind, and the next pass must discard it
  // without an endpoint.
  server->setTransport(nullptr, 0, 0, 0);
  EXPECT_EQ(server->getRefCount(), 1);
  server.reset();
  EXPECT_TRUE(destroyed);

  transport->parsePackets(nullptr);
  EXPECT_FALSE(transport->hasDelayed());
}

TEST_F(NestedDelivery, AnAbandonedEndpointGoesWhenItsConnectionEndsLater) {
  bool destroyed = false;
  server->on_destroy = [&] { destroyed = true; };
  receiveNested({{14, 1, 0x2, "erase "}, {14, 1, 0x2, "erase "}});
  server.reset();
  EXPECT_FALSE(destroyed) << "its packets could still be delivered";

  // Ending the connection discards both packets with their references. The abandoned endpoint goes
  // with them and lets go of the transport, which leaves the fixture's reference alone.
  transport->disconnect(nullptr);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(transport->hasDelayed());
  EXPECT_EQ(transport->getRefCount(), 1);
}

TEST_F(NestedDelivery, ABadPacketFreesAnAbandonedEndpointAndTheTransportOnlyItHeld) {
  const int id = abandonWithTransport();
  offerBytes(std::string(8, '\0'));  // a header length of 0
  // The bad header ends the connection, and that breaks the ring: packets, endpoint and then the
  // transport itself, while its own pass is still running.
  notifyNested(id);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(STPTransport::findById(id), nullptr);
}

TEST_F(NestedDelivery, WithoutAPassReferenceABadPacketFreesThemOnceThePassIsOver) {
  // With the switch off, the pass holds no reference to the transport, so destruction has to be
  // put off until the pass has finished with it.
  const ScopedValue setting(RefTransportForDeliver.value, false);
  const int id = abandonWithTransport();
  offerBytes(std::string(8, '\0'));
  notifyNested(id);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(STPTransport::findById(id), nullptr);
}

TEST_F(NestedDelivery, AFailedReadFreesAnAbandonedEndpointAndTheTransportOnlyItHeld) {
  const int id = abandonWithTransport();
  // Here the read itself fails, a different way out of the pass that must release the same
  // objects.
  offerNegativeLength();
  notifyNested(id);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(STPTransport::findById(id), nullptr);
}

TEST_F(NestedDelivery, AnAbandonedEndpointGoesWhenItsConnectionHasEnded) {
  bool destroyed = false;
  server->on_destroy = [&] { destroyed = true; };
  receiveNested({{14, 1, 0x2, "erase "}, {14, 1, 0x2, "erase "}});
  // The connection ends while the endpoint still has its owner, so the packets' references are
  // gone already and the reset below destroys it at once.
  transport->disconnect(nullptr);
  server.reset();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(transport->getRefCount(), 1);
}

}  // namespace
