#include <gmock/gmock.h>

#include "support/stderr_of.h"
#include "wired_server.h"

namespace {

using testing::HasSubstr;

class Negotiation : public WiredServer {
 protected:
  std::vector<int> sendIds() {
    return {server->sendRow(0)->id, server->sendRow(1)->id, server->sendRow(2)->id, server->sendRow(3)->id};
  }
  std::vector<int> peerTags() { return {server->peerTag(0), server->peerTag(1)}; }
};

using Control = WiredServer;

std::pair<int, std::string> resultOf(const STPError& error) { return {error.code, error.message}; }

TEST_F(Negotiation, SendsOurListsAndWaitsForThePeers) {
  server->setLog(&log);
  ScriptedWait wait(1, [&] {
    EXPECT_EQ(server->getCallDepth(), 1);
    negotiate();
  });
  STPError error;
  server->negotiate(&wait, &error);

  EXPECT_EQ(error.code, 0);
  EXPECT_TRUE(server->isNegotiated());
  EXPECT_EQ(sent(), (Packets{{12, 1, 0x2,
                              "name:server vstamp:\"1\" flags:0x0 tags:(0x2 )[ alpha beta  ] msgs:(0x3 )[ "
                              "{ id:0x0 name:detect flags:0x1  } { id:0x1 name:erase flags:0x5  } "
                              "{ id:0x2 name:urgent flags:0x92  }  ] ",
                              0, 0}}));
  EXPECT_EQ(log.lines, Strings{"RECV: CTL_MID_NEGOTIATE from service Test. localRN: 0x2, remoteRN: 0x1: "
                               "name: \"host\", vstamp: \"7\", flags: 0\n"});
}

TEST_F(Negotiation, TakesOverThePeersNumbersAndKeepsWhatOnlyThePeerKnows) {
  receive(negotiation("(0x3 )[ aaa beta gamma  ]",
                      "(0x3 )[ { id:0x7 name:notify flags:0x12  } { id:0x3 name:other flags:0x2  } "
                      "{ id:0x0 name:read flags:0x101  }  ] "));

  EXPECT_EQ(peerTags(), (std::vector{-1, 1}));
  EXPECT_EQ(sendIds(), (std::vector{-1, 7, 0, -1}));
  EXPECT_EQ(server->findSendRow("read")->flags, 0x101u);
  const STPMessageTableEntry* extra = server->findSendRow("other");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(std::tuple(std::string(extra->name), extra->id, extra->flags), std::tuple("other", 3, 2u));

  receive(negotiation("(0x1 )[ alpha  ]", "(0x1 )[ { id:0x5 name:zzz flags:0x2  }  ] "));
  EXPECT_EQ(peerTags(), (std::vector{0, -1})) << "nothing of the first negotiation is left";
  EXPECT_EQ(sendIds(), (std::vector{-1, -1, -1, 5}));
  EXPECT_EQ(extra->id, -1);
}

TEST_F(Negotiation, ListsEndWhereTheyEndWhateverTheyAnnounce) {
  receive(negotiation("(0x7fffffff )[ a ] beta:1", "(0x7fffffff )[ { id:0x6 name:read } ] { id:0x1 name:zzz } "));
  EXPECT_EQ(peerTags(), (std::vector{-1, -1}));
  EXPECT_EQ(sendIds(), (std::vector{-1, -1, 6, -1}));

  receive({12, 1, 0x2, ""});
  EXPECT_STREQ(server->peerName(), "");
  EXPECT_EQ(server->peerVersionStamp(), nullptr);
}

TEST_F(Negotiation, PicksUpListsThatCameBeforeTheEndpoint) {
  server->setTransport(nullptr, 0, 0, 0);
  negotiate();
  server->setTransport(transport.get(), 0, 0, 0);

  ScriptedWait no_wait(0, nullptr);
  EXPECT_TRUE(server->awaitTags(&no_wait, nullptr));
  EXPECT_EQ(sendIds(), (std::vector{-1, 9, 4, -1}));
}

TEST_F(Negotiation, WithoutAPeerTheNumbersAreOurOwn) {
  negotiate();
  server->negotiateLocal(nullptr);
  EXPECT_EQ(peerTags(), (std::vector{0, 1}));
  EXPECT_EQ(sendIds(), (std::vector{0, 1, 2, 3}));
}

TEST_F(Negotiation, Failures) {
  using Result = std::pair<int, std::string>;
  STPError error;
  ScriptedWait wait(3, [] {});
  server->negotiate(&wait, &error);
  EXPECT_EQ(resultOf(error), Result(7, "awaitNegotiate: timed out waiting for reply."));

  server->disconnect();
  server->negotiate(nullptr, &error);
  EXPECT_EQ(resultOf(error), Result(1, "[sendNegotiate]: virtual connection is down"));
  EXPECT_FALSE(server->awaitTags(nullptr, &error));
  EXPECT_EQ(resultOf(error), Result(1, "[awaitTags]: virtual connection is down"));

  server->setTransport(nullptr, 0, 0, 0);
  server->negotiate(nullptr, nullptr);
  server->negotiate(nullptr, &error);
  EXPECT_EQ(resultOf(error), Result(3, "[sendNegotiate]: cannot send with NULL transport"));
  EXPECT_FALSE(server->awaitTags(nullptr, &error));
  EXPECT_EQ(resultOf(error), Result(3, "[awaitTags]: cannot receive tags on NULL transport"));
  server->requestInterface(nullptr, &error);
  EXPECT_EQ(resultOf(error), Result(3, "Attempted send on NULL transport."));

  EXPECT_FALSE(server->isNegotiated());
  EXPECT_EQ(server->getCallDepth(), 0);
}

TEST_F(Control, TellsItsFormatsUnescaped) {
  server->setLog(&log);
  receive({12, 2, 0x1});

  EXPECT_EQ(sent(), Packets{reply(R"(msgs:(0x3 )[ { name:detect fmt:"bi:%num% "  } )"
                                  R"({ name:erase fmt:"name:\%str% "  } { name:urgent fmt:""  }  ] )")});
  EXPECT_EQ(log.lines, (Strings{"RECV: Test: localRN: 0x2, remoteRN: 0x1. Got CTL_MID_INTERFACE\n",
                                R"(SEND: msgs:(3)[{ name:detect fmt:"bi:%num% "  } )"
                                R"({ name:erase fmt:"name:\%str% "  } { name:urgent fmt:""  }  ] )"
                                "\n"}));
}

TEST_F(Control, EachSyncOfThePeerReleasesOneOfOurs) {
  negotiate();
  server->setLog(&log);
  const char* const warning = "Received synchronize when we already have a pending unhandled synchronize.\n";
  EXPECT_EQ(stderrOf([&] { receive({12, 3, 0x2}); }), "");
  EXPECT_THAT(stderrOf([&] { receive({12, 3, 0x2}); }), HasSubstr(warning));

  STPError error;
  ScriptedWait no_wait(0, nullptr);
  server->synchronize(&no_wait, &error);
  EXPECT_EQ(error.code, 0);
  EXPECT_EQ(sent(), (Packets{{12, 3, 0x2, "", 0, 0}}));
  const std::string got = "RECV: Test: localRN 0x2, remoteRN: 0x1. Got CTL_MID_SYNC\n";
  EXPECT_EQ(log.lines, (Strings{got, got, std::string("WARNING: ") + warning,
                                "SEND: Test localRN: 0x2, remoteRN: 0x1. Sending CTL_MID_SYNC\n"}));

  server->synchronize(&no_wait, &error);
  EXPECT_EQ(error.code, 7);
}

}  // namespace
