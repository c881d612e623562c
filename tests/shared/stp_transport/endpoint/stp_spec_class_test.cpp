#include "shared/stp_transport/endpoint/stp_spec_class.h"

#include <gmock/gmock.h>

#include "shared/stp_transport/endpoint/message_listener.h"
#include "wired_server.h"

namespace {

using testing::StartsWith;

using Endpoint = WiredServer;
using Sending = WiredServer;

TEST_F(Endpoint, ItsNamesFollowTheConnection) {
  const Ref unattached = TestEndpoint::create(kServer);
  EXPECT_THAT(unattached->getLogName(), StartsWith("Uninitialized STPSpecClass: 0x"));
  EXPECT_STREQ(unattached->receiveTraceName(1), "Test[?,?]::msg_erase");
  EXPECT_STREQ(unattached->sendTraceName(2), "Test[?,?]::send_read");

  EXPECT_STREQ(server->getLogName(), "STP__Test [2,1]");
  server->setTransport(transport.get(), 7, -8, 0);
  EXPECT_STREQ(server->receiveTraceName(1), "Test[7,-8]::msg_erase");
  EXPECT_STREQ(server->sendTraceName(2), "Test[7,-8]::send_read");

  const Ref nameless = TestEndpoint::create({});
  nameless->setTransport(nullptr, 0, 5, 0);
  EXPECT_STREQ(nameless->getLogName(), "STP__UnknownGroupName [2,5]");
}

TEST_F(Endpoint, HoldsItsTransportAndListensOnlyWhileAttached) {
  STPTransport* const bare = transport.get();
  transport.reset();
  server->setTransport(bare, 0, 0, 0);
  transport = Ref(bare);
  EXPECT_EQ(transport->getRefCount(), 2);
  receive({.body = "detect "});

  server->setTransport(nullptr, 0, 0, 0);
  EXPECT_EQ(transport->getRefCount(), 1);
  receive({.body = "detect "});
  EXPECT_EQ(server->events, (Strings{"enter", "detect 0", "leave"}));
}

TEST_F(Endpoint, OnlyARetryHandlerOfTheUserOutlastsTheTransport) {
  EXPECT_TRUE(server->getRetryHandler()->retryOp());
  server->setTransport(nullptr, 0, 0, 0);
  EXPECT_FALSE(server->getRetryHandler()->retryOp());

  auto* const own = new ScriptedWait(1, [] {});
  server->setRetryHandler(own);
  server->setTransport(transport.get(), 0, 0, 0);
  EXPECT_EQ(server->getRetryHandler(), own);
  EXPECT_DEATH(server->setRetryHandler(nullptr), "Assertion \\(rt != NULL\\)");
}

TEST_F(Endpoint, AHandlerMayReplaceTheRetryHandlerThatItsCallWaitsOn) {
  negotiate();
  server->answer = [&](int, STPReceivedMessage*) {
    server->setTransport(transport.get(), 0, 0, 0);
    return "";
  };
  // The first packet of a connection carries sequence 2.
  offer({{.flags = 0x2, .body = "detect "}, {.type = -1, .id = -1, .body = "data", .reply_to = 2}});
  EXPECT_EQ(server->send("read"), "data");
  EXPECT_EQ(server->events, (Strings{"enter", "detect 0", "leave"}));

  // Outside any call the replaced handlers go at once.
  server->setTransport(nullptr, 0, 0, 0);
  EXPECT_FALSE(server->getRetryHandler()->retryOp());
}

TEST_F(Endpoint, DisconnectsOnceAndThatEndsAWait) {
  negotiate();
  ScriptedWait wait(100, [&] { server->disconnect(); });
  server->send("read", "", &wait);
  server->disconnect();

  EXPECT_EQ(server->error.code, 7);
  EXPECT_EQ(server->events, Strings{"disconnect"});
  EXPECT_TRUE(wait.retryOp()) << "it was the condition that ended the wait, and it is uninstalled";
  EXPECT_EQ(server->getCallDepth(), 0);
}

TEST_F(Endpoint, ReferencesTakenDuringDestructionDoNotDestroyItAgain) {
  int destructions = 0;
  server->on_destroy = [&, dying = server.get()] {
    const Ref again(dying);
    ++destructions;
  };
  server.reset();
  EXPECT_EQ(destructions, 1);
}

TEST_F(Endpoint, LooksUpWholeNamesOnly) {
  EXPECT_EQ(server->msgIdByName("erase all", 5), 1);
  EXPECT_EQ(server->msgIdByName("erase", 3), -1);
  EXPECT_EQ(server->msgIdByName("erase", -1), -1);
  EXPECT_EQ(server->receiveIdByName("urgent"), 2);
  EXPECT_EQ(server->receiveIdByName(nullptr), -1);
  EXPECT_STREQ(server->receiveNameById(3), "");
  EXPECT_STREQ(server->receiveNameById(-1), "");
  EXPECT_EQ(server->findSendRowN("ready", 4), server->sendRow(2));
  EXPECT_EQ(server->findSendRow("ready"), nullptr);

  STPSpecClass_HandleMessages listener(server.get());
  STPReceivedMessage packet("");
  packet.header = {.type = 15, .id = 1};
  EXPECT_STREQ(listener.getMessageName(&packet), "erase");
  packet.header.type = 13;
  EXPECT_EQ(listener.getMessageName(&packet), nullptr);
}

TEST_F(Sending, EachRefusalHasItsCodeAndTextAndTheFirstWins) {
  server->setLog(&log);
  const auto expectRefusal = [&](const char* name, int code, const std::string& text) {
    server->send(name);
    EXPECT_EQ(server->error.code, code);
    EXPECT_EQ(server->error.message, text);
    EXPECT_EQ(log.lines.back(), "SEND FAILED: " + std::string(name) + " (" + text + ")\n");
    EXPECT_EQ(server->getCallDepth(), 0);
  };

  server->setTransport(nullptr, 0, 0, 0);
  expectRefusal("read", 3, "Attempted send on NULL transport.");
  server->setTransport(transport.get(), 0, 0, 0);
  expectRefusal("read", 3, "Attempted send before negotiation is complete.");
  negotiate();
  expectRefusal("absent", 8, "[send]: sending a message the other side does not support");
  EXPECT_EQ(sent(), Packets{});
  transport->disconnect(nullptr);
  expectRefusal("absent", 5, "[send]: physical connection is down");
  server->markReceiveDown();
  expectRefusal("read", 1, "[send]: virtual connection is down");
  expectRefusal("notify", 5, "[send]: physical connection is down");
  server->markSendDown();
  expectRefusal("notify", 1, "[send]: virtual connection is down");
}

TEST_F(Sending, UsesThePeersIdOrTheNameAloneIfThePeerAllowsThat) {
  negotiate("0x1");
  server->setLog(&log);
  server->send("notify", "a:0x1 ");
  server->send("zzz");

  EXPECT_EQ(sent(), (Packets{{14, 9, 0x2, "notify a:0x1 ", 0, 0}, {14, -1, 0x2, "zzz ", 0, 0}}));
  EXPECT_EQ(log.lines, Strings{"SEND: notify: \n"});
}

TEST_F(Sending, FailuresAreLoggedUnlessTheRowSaysOtherwise) {
  server->setLog(&log);
  server->send("zzz");
  EXPECT_FALSE(server->sendEnd(server->findSendRow("zzz"), false, nullptr, nullptr, 0));
  EXPECT_FALSE(server->sendEnd(server->findSendRow("read"), false, nullptr, nullptr, 0));
  EXPECT_EQ(log.lines, Strings{"\tFAILED TO SEND: read, transport indicates error\n"});
}

}  // namespace
