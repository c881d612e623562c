#include "services/servicerouter_proxy/client/router_fixture.h"
#include "shared/directories/user_directories.h"
#include "support/recording_log.h"
#include "support/stderr_of.h"

namespace {

using testing::Contains;
using testing::ElementsAre;

using ServiceConnection = RouteTest;
using DirectConnection = RouterTest;
using Requester = RouterTest;

INSTANTIATE_TEST_SUITE_P(, ServiceConnection, testing::Values(Route::kRouter, Route::kDirect), nameOfRoute);

Body connectionRequest(uint32_t service_rn) {
  return Body().number("requesting_plugin_id", 99).number("serviceRN", service_rn).number("remoteRN", 500);
}

// Runs `drop` at its next step, once.
struct DropWhenWaiting : LoopWait {
  void waitStep() override {
    std::exchange(drop, [] {})();
    LoopWait::waitStep();
  }
  std::function<void()> drop = [] {};
};

// The router's answer that "rank" is found and accepted at RN 60, with local RN 50, where nobody serves it.
Body acceptedRankReply() {
  return Body()
      .text("serviceName", "rank")
      .flag("wasFound", true)
      .flag("wasAccepted", true)
      .number("localRN", 50)
      .number("serviceRN", 60);
}

TEST_P(ServiceConnection, CarriesCallsBothWaysUntilItIsDropped) {
  Client* provider = connectProvider(&factory);
  Client* requester = connect();
  DeathCounter counter;
  for (Client* client : {provider, requester}) client->addConnectionDiedListener(&counter);

  const Outcome link = request(requester, "rank", GetParam());
  ASSERT_TRUE(link.connected && link.found && link.accepted);
  ASSERT_TRUE(runUntil([&] { return provider->servedConnectionCount() == 1; }));
  EXPECT_EQ(link.end->askRank(&wait), RankEnd::kRank);
  EXPECT_EQ(factory.latest->askRank(&wait), RankEnd::kRank);
  EXPECT_EQ(router.forwarded() == 0, GetParam() == Route::kDirect);
  EXPECT_EQ(factory.ready, 1);
  EXPECT_EQ(requester->getPeerPluginId(link.end.get()), provider->getPluginId());

  // The requester's directory came with the request.
  router.intercept("RequestValueOfNameOnPlugin", [](auto...) { ADD_FAILURE(); });
  EXPECT_STREQ(provider->getWorkingDirOfPlugin(requester->getPluginId(), &wait), gen_getcwd());

  EXPECT_TRUE(requester->dropConnection(link.end.get(), &wait, /*force=*/false));
  ASSERT_TRUE(runUntil([&] { return provider->numConnections() == 0; }));
  EXPECT_THAT(heardFrom(requester), Contains("ReleaseRN rn=41").Times(1));
  EXPECT_EQ(provider->servedConnectionCount(), 0);
  EXPECT_EQ(counter.deaths, 2);
  EXPECT_EQ(link.end->getRefCount(), 1);
  EXPECT_EQ(factory.latest->getRefCount(), 1);
}

TEST_P(ServiceConnection, ReachesAServiceOfTheSameProgram) {
  Client* client = connectProvider(&factory);
  const Outcome link = request(client, "rank", GetParam());
  ASSERT_TRUE(link.connected);
  EXPECT_EQ(client->servedConnectionCount(), 1);
  EXPECT_EQ(link.end->askRank(&wait), RankEnd::kRank);
}

TEST_P(ServiceConnection, AMissingOrRefusingServiceLeavesNothingBehind) {
  RankFactory full("full", /*limit=*/0);
  Client* provider = connectProvider(&full);
  Client* requester = connect();

  const Outcome missing = request(requester, "missing", GetParam());
  EXPECT_FALSE(missing.connected || missing.found);
  EXPECT_EQ(missing.error, "No such service.");

  const Outcome refused = request(requester, "full", GetParam());
  EXPECT_FALSE(refused.connected || refused.accepted);
  // The refusing provider hangs up its direct socket, which may be the first that the requester learns.
  if (GetParam() == Route::kRouter || refused.found) {
    EXPECT_EQ(refused.error, "Refused.");
  } else {
    EXPECT_EQ(refused.error, "Connection transport died while waiting for connection.");
  }
  EXPECT_EQ(provider->numConnections() + requester->numConnections(), 0);
}

TEST_P(ServiceConnection, ACallFailsWhenItsProviderGoesInTheMiddleOfIt) {
  Client* provider = connectProvider(&factory);
  Client* requester = connect();
  const Outcome link = request(requester, "rank", GetParam());
  ASSERT_TRUE(link.connected);
  factory.latest->before_answering = [&] {
    EXPECT_FALSE(requester->dropConnection(link.end.get(), &wait, /*force=*/false));
    factory.latest->getTransport()->disconnect(nullptr);
    provider->getTransport()->disconnect(nullptr);
  };
  EXPECT_EQ(link.end->askRank(&wait), std::nullopt);
  EXPECT_TRUE(runUntil([&] { return link.end->isDisconnected(); }));
  EXPECT_EQ(requester->numConnections(), 0);
}

TEST_F(Requester, ListenersHearOfEveryDeathAndTheOnesOfOneConnectionCanGoWithIt) {
  struct Listener : ConnectionDiedListener {
    using ConnectionDiedListener::ConnectionDiedListener;
    void connectionDied(STPSpecClass* connection) override { heard.push_back(connection); }
    bool removeOnDeath() override { return true; }
    std::vector<STPSpecClass*> heard;
  };
  connectProvider(&factory);
  Client* requester = connect();
  const Outcome first = request(requester, "rank");
  const Outcome second = request(requester, "rank");
  ASSERT_TRUE(first.connected && second.connected);
  Listener of_first(first.end.get());
  Listener of_all;
  for (Listener* listener : {&of_first, &of_all}) requester->addConnectionDiedListener(listener);

  EXPECT_TRUE(requester->dropConnection(second.end.get(), &wait, /*force=*/false));
  EXPECT_TRUE(requester->dropConnection(first.end.get(), &wait, /*force=*/false));
  EXPECT_THAT(of_first.heard, ElementsAre(second.end.get(), first.end.get()));
  EXPECT_THAT(of_all.heard, ElementsAre(second.end.get(), first.end.get()));
  EXPECT_FALSE(requester->removeConnectionDiedListener(&of_first));
  EXPECT_TRUE(requester->removeConnectionDiedListener(&of_all));
}

TEST_F(Requester, AFactoryGetsTheFirstRNOfABlockAndNoneOfAnEmptyOne) {
  router.intercept("RegisterServiceList", [&](Router::PluginId from, const Request&) {
    router.send(from, "RNBlockReservedEvent", Body().numbers("rn_list", {}));
    router.send(from, "RNBlockReservedEvent", Body().numbers("rn_list", {90, 91, 92}));
  });
  Client* provider = connectProvider(&factory);
  for (const uint32_t rn : {91u, 92u, 90u}) {
    tell(provider, "ConnectionRequestedEvent", connectionRequest(rn));
  }
  EXPECT_THAT(heardFrom(provider), ElementsAre("SetWorkingDir working_dir=" + std::string(gen_getcwd()),
                                               "RegisterServiceList name_list=rank",
                                               "ConnectionAcceptedEvent serviceRN=91 remoteRN=500 accept=0",
                                               "ConnectionAcceptedEvent serviceRN=92 remoteRN=500 accept=0",
                                               "ConnectionAcceptedEvent serviceRN=90 remoteRN=500 accept=1"));
}

TEST_F(Requester, AFactoryThatGoesIsForgottenWhetherItsRNHasComeOrNot) {
  router.intercept("RegisterServiceList", [](auto...) {});
  auto before_rn = std::make_unique<RankFactory>("before", ServiceFactory::kUnlimited, /*global=*/true);
  auto after_rn = std::make_unique<RankFactory>("after", ServiceFactory::kUnlimited, /*global=*/true);
  Client* provider = connect();
  EXPECT_THAT(heardFrom(provider), Contains("RegisterServiceList name_list=before,after"));
  before_rn.reset();
  tell(provider, "RNBlockReservedEvent", Body().numbers("rn_list", {90, 91}));
  after_rn.reset();

  for (const uint32_t rn : {90u, 91u}) tell(provider, "ConnectionRequestedEvent", connectionRequest(rn));
  std::vector<std::string> answers = heardFrom(provider);
  std::erase_if(answers, [](const std::string& line) { return !line.starts_with("ConnectionAcceptedEvent"); });
  EXPECT_THAT(answers, ElementsAre("ConnectionAcceptedEvent serviceRN=90 remoteRN=500 accept=0",
                                   "ConnectionAcceptedEvent serviceRN=91 remoteRN=500 accept=0"));
  EXPECT_EQ(provider->numConnections(), 0);
}

// The other client offers it before it has a router, while it waits for the RN, and once it has the RN.
TEST_F(Requester, AFactoryMadeForOneClientAndOfferedByAnotherLeavesBothWhenItGoes) {
  Client* maker = connect();
  Client* served = connect();
  Client* waiting = connect();
  Client* queued = newClient();
  auto offered = std::make_unique<RankFactory>(maker, "own");
  ASSERT_TRUE(served->registerServiceFactory(offered.get(), &wait));
  settle(served);
  router.intercept("RegisterServiceList", [](auto...) {});
  ASSERT_TRUE(waiting->registerServiceFactory(offered.get(), &wait));
  ASSERT_TRUE(queued->registerServiceFactory(offered.get(), nullptr));
  settle(waiting);
  offered.reset();

  connect(queued);
  EXPECT_THAT(heardFrom(queued), testing::Not(Contains(testing::HasSubstr("own"))));
  tell(waiting, "RNBlockReservedEvent", Body().numbers("rn_list", {90}));
  tell(waiting, "ConnectionRequestedEvent", connectionRequest(90));
  EXPECT_THAT(heardFrom(waiting), Contains("ConnectionAcceptedEvent serviceRN=90 remoteRN=500 accept=0"));
  // The router sends the request to the client that registered the name last.
  const Outcome refused = request(connect(), "own");
  EXPECT_FALSE(refused.connected || refused.accepted);
  EXPECT_EQ(refused.error, "Refused.");
  EXPECT_EQ(served->numConnections() + waiting->numConnections(), 0);
}

TEST_F(Requester, AConnectionThatFailsToNegotiateIsDroppedAtTheRouterToo) {
  Client* requester = connect();
  tell(requester, "ConnectionReplyEvent", acceptedRankReply());
  // Nobody has RN 60, so nobody answers the negotiation.
  wait.setLimit(50);
  const auto end = Ref<RankEnd>::adopt(new RankEnd);
  char* error = nullptr;
  EXPECT_FALSE(requester->waitForConnectionReply("rank", end.get(), nullptr, nullptr, 0, &wait, {}, &error));
  wait.setLimit(kPatienceMs);
  EXPECT_THAT(taken(error),
              testing::Optional(testing::AllOf(testing::StartsWith("Failed to negotiate the connection: "),
                                               testing::Not(testing::EndsWith("..")))));
  EXPECT_THAT(heardFrom(requester),
              testing::IsSupersetOf({"DropServiceConnection localRN=50 serviceRN=60", "ReleaseRN rn=50"}));
  EXPECT_TRUE(end->isDisconnected());
  EXPECT_EQ(requester->numConnections(), 0);
}

// The drop may be read together with the reply, or only once the requester has begun to negotiate.
TEST_F(Requester, FailsWhenTheProviderGoesInsteadOfNegotiating) {
  for (const bool together : {true, false}) {
    Client* requester = connect();
    DropWhenWaiting rt;
    rt.drop = [&] {
      router.send(requester->getPluginId(), "ConnectionDroppedEvent",
                  Body().number("serviceRN", 50).number("remoteRN", 60));
    };
    tell(requester, "ConnectionReplyEvent", acceptedRankReply());
    if (together) std::exchange(rt.drop, [] {})();
    settle(requester);

    const auto end = Ref<RankEnd>::adopt(new RankEnd);
    char* error = nullptr;
    EXPECT_FALSE(requester->waitForConnectionReply("rank", end.get(), nullptr, nullptr, 0, &rt, {}, &error));
    EXPECT_EQ(taken(error), "Connection was dropped before it was negotiated.") << together;
    EXPECT_TRUE(end->isDisconnected());
    EXPECT_EQ(end->getRefCount(), 1);
    EXPECT_THAT(heardFrom(requester), Contains("ReleaseRN rn=50").Times(1));
  }
}

std::vector<std::string> dropsAndReleases(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& line) {
    return !line.starts_with("DropServiceConnection") && !line.starts_with("ReleaseRN");
  });
  return lines;
}

// Once dropped, its RNs are the router's again, which may hand them out anew.
TEST_F(Requester, TheRouterHearsOfEachDroppedConnectionOnce) {
  connectProvider(&factory);
  Client* requester = connect();
  const Outcome twice = request(requester, "rank");
  const Outcome by_router = request(requester, "rank");
  ASSERT_TRUE(twice.connected && by_router.connected);
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(requester->dropConnection(twice.end.get(), &wait, /*force=*/false));
  }
  tell(requester, "ConnectionDroppedEvent", Body().number("serviceRN", 42).number("remoteRN", 40));
  EXPECT_TRUE(requester->dropConnection(by_router.end.get(), &wait, /*force=*/false));
  EXPECT_THAT(dropsAndReleases(heardFrom(requester)),
              ElementsAre("DropServiceConnection localRN=41 serviceRN=40", "ReleaseRN rn=41", "ReleaseRN rn=42"));
}

TEST_F(Requester, AConnectionDroppedWhileItNegotiatesIsDroppedAtTheRouterOnce) {
  Client* requester = connect();
  tell(requester, "ConnectionReplyEvent", acceptedRankReply());
  const auto end = Ref<RankEnd>::adopt(new RankEnd);
  DropWhenWaiting rt;
  rt.drop = [&] { EXPECT_TRUE(requester->dropConnection(end.get(), &rt, /*force=*/true)); };
  char* error = nullptr;
  EXPECT_FALSE(requester->waitForConnectionReply("rank", end.get(), nullptr, nullptr, 0, &rt, {}, &error));
  EXPECT_EQ(taken(error), "Connection was dropped before it was negotiated.");
  EXPECT_THAT(dropsAndReleases(heardFrom(requester)),
              ElementsAre("DropServiceConnection localRN=50 serviceRN=60", "ReleaseRN rn=50"));
  EXPECT_EQ(requester->numConnections(), 0);
  EXPECT_EQ(end->getRefCount(), 1);
}

TEST_F(Requester, AServedConnectionThatCannotStartToNegotiateSaysWhyAndStaysPending) {
  struct MuteFactory : RankFactory {
    using RankFactory::RankFactory;
    STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) override {
      STPSpecClass* made = RankFactory::create(transport, local_rn, remote_rn);
      made->markSendDown();
      return made;
    }
  } mute("mute");
  Client* provider = connectProvider(&mute);
  EXPECT_THAT(stderrOf([&] { tell(provider, "ConnectionRequestedEvent", connectionRequest(Router::kFirstRN)); }),
              testing::HasSubstr("failed to negotiate - [sendNegotiate]: virtual connection is down\n"));
  EXPECT_EQ(provider->numConnections(), 1);
  EXPECT_EQ(mute.ready, 0);
}

TEST_P(ServiceConnection, OneThatGoesDownWhileItNegotiatesIsNotCountedAsServed) {
  Client* provider = connectProvider(&factory);
  const TestServer silent_requester;
  tell(provider, "ConnectionRequestedEvent",
       connectionRequest(Router::kFirstRN)
           .flag("direct_connect", GetParam() == Route::kDirect)
           .number("direct_connect_port", silent_requester.address().port)
           .text("direct_connect_addr", "127.0.0.1"));
  ASSERT_EQ(provider->numConnections(), 1);

  tell(provider, "ConnectionDroppedEvent", Body().number("serviceRN", Router::kFirstRN).number("remoteRN", 500));
  ASSERT_TRUE(runUntil([&] { return factory.ready == 1; }));
  EXPECT_EQ(provider->numConnections(), 0);
  EXPECT_EQ(provider->servedConnectionCount(), 0);
  EXPECT_EQ(factory.latest->getRefCount(), 1);
}

TEST_F(DirectConnection, FallsBackOnTheRouterWhenTheProviderDoesNotConnect) {
  struct IndirectProvider : Client {
    void ConnectionRequestedEvent(uint32_t id, uint32_t pid, uint32_t service_rn, uint32_t remote_rn,
                                  const SRStringList& pairs, bool, uint32_t, const char*) override {
      Client::ConnectionRequestedEvent(id, pid, service_rn, remote_rn, pairs, false, 0, nullptr);
    }
  };
  Client* provider = clients.emplace_back(Ref<Client>::adopt(new IndirectProvider)).get();
  ASSERT_TRUE(provider->registerServiceFactory(&factory, nullptr));
  settle(connect(provider));

  Client* requester = connect();
  const Outcome link = request(requester, "rank", Route::kDirect);
  ASSERT_TRUE(link.connected);
  EXPECT_EQ(link.end->getTransport(), requester->getTransport());
  EXPECT_EQ(link.end->askRank(&wait), RankEnd::kRank);
}

TEST_F(DirectConnection, TheListeningSocketIsClosedAfterARefusalAndAfterATimeOut) {
  Client* requester = connect();
  for (const bool answered : {true, false}) {
    uint16_t port = 0;
    router.intercept("RequestServiceConnection", [&](Router::PluginId from, const Request& asked) {
      port = static_cast<uint16_t>(asked.number("direct_connect_port"));
      // The second time this is the answer to another request, since its cookie is still 0.
      router.send(from, "ConnectionReplyEvent", Body().text("serviceName", "rank").text("error_msg", "No."));
    });
    wait.setLimit(answered ? kPatienceMs : 50);
    EXPECT_EQ(request(requester, "rank", Route::kDirect).error,
              answered ? "No." : "Timed out while waiting for connection.");
    wait.setLimit(kPatienceMs);
    heardFrom(requester);
    ASSERT_NE(port, 0);
    EXPECT_FALSE(platform::connectSocket(TestSocket().fd(), {platform::kLoopbackAddress, port}));
  }
}

TEST_F(DirectConnection, TheAcceptedPeerIsLogged) {
  connectProvider(&factory);
  Client* requester = connect();
  auto* log = new RecordingLog;
  requester->setLog(log);
  ASSERT_TRUE(request(requester, "rank", Route::kDirect).connected);
  EXPECT_EQ(router.forwarded(), 0);
  EXPECT_THAT(log->lines, Contains("Accepted direct connection.\n").Times(1));
  EXPECT_THAT(log->lines, testing::Not(Contains(testing::HasSubstr("Failed to accept"))));
}

TEST_F(DirectConnection, AProviderRefusesWhatItCannotServe) {
  Client* provider = connectProvider(&factory);
  const TestSocket not_listening;
  ASSERT_TRUE(platform::bindSocket(not_listening.fd(), {.address = platform::kLoopbackAddress}));
  const Body direct = connectionRequest(Router::kFirstRN).flag("direct_connect", true);
  const Body requests[] = {
      connectionRequest(Router::kFirstRN + 1),
      Body().number("requesting_plugin_id", UINT32_MAX).number("serviceRN", Router::kFirstRN),
      Body(direct).text("direct_connect_addr", nullptr),
      Body(direct).text("direct_connect_addr", "127.0.0.1").number("direct_connect_port", not_listening.address().port),
  };
  for (const Body& body : requests) {
    tell(provider, "ConnectionRequestedEvent", body);
  }
  EXPECT_THAT(heardFrom(provider), Contains(testing::EndsWith(" accept=0")).Times(4));
  EXPECT_FALSE(factory.latest);
}

}  // namespace
