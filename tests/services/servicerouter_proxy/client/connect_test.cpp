#include "services/servicerouter_proxy/client/router_fixture.h"
#include "shared/directories/user_directories.h"
#include "shared/files/temporary.h"
#include "support/arguments.h"
#include "support/stderr_of.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using Connecting = RouterTest;

TEST_F(Connecting, SendsWhatWasHeldBackOnceThereIsARouter) {
  Client* client = newClient();
  RankFactory second("second");
  client->setEnvironmentVariable("A", "old");
  client->setEnvironmentVariable("A", "new");
  EXPECT_TRUE(client->registerServiceFactory(&factory, nullptr));
  EXPECT_TRUE(client->registerServiceFactory(&second, nullptr));
  connect(client, /*persistent=*/false);

  EXPECT_EQ(client->getPluginId(), 7);
  EXPECT_THAT(heardFrom(client),
              ElementsAre("SetEnvironmentVariable variable=A value=new",
                          "SetWorkingDir working_dir=" + std::string(gen_getcwd()),
                          "RegisterServiceList name_list=rank,second", "PersistentService persistent=0"));
  EXPECT_EQ(taken(client->getEnvironmentVariable("A")), "new");
  EXPECT_EQ(taken(client->getEnvironmentVariable("B")), std::nullopt);

  // Each factory has got its own RN.
  EXPECT_TRUE(request(connect(), "second").connected);
  EXPECT_TRUE(second.latest);
  EXPECT_FALSE(factory.latest);
}

// A client of a router that lacks one of the messages of its introduction: the send is refused, as the endpoint refuses
// a message that the peer has not announced.
class Lacking : public ServiceRouter_Proxy {
 public:
  explicit Lacking(std::string message) : lacked_(std::move(message)) {}

  void StartPluginEvent(uint32_t cookie, bool success, const char* error_message, bool synchronous, RetryHandler* rt,
                        STPError* err) override {
    if (!refused("StartPluginEvent", err)) {
      ServiceRouter_Proxy::StartPluginEvent(cookie, success, error_message, synchronous, rt, err);
    }
  }
  void SetWorkingDir(const char* working_dir, bool synchronous, RetryHandler* rt, STPError* err) override {
    if (!refused("SetWorkingDir", err)) ServiceRouter_Proxy::SetWorkingDir(working_dir, synchronous, rt, err);
  }
  void RegisterServiceList(const SRStringList& name_list, bool synchronous, RetryHandler* rt, STPError* err) override {
    if (!refused("RegisterServiceList", err)) {
      ServiceRouter_Proxy::RegisterServiceList(name_list, synchronous, rt, err);
    }
  }

 private:
  bool refused(const std::string& message, STPError* err) const {
    if (message != lacked_) return false;
    STPError{"[send]: sending a message the other side does not support", STPError::kUnsupportedMessage}.copyTo(err);
    return true;
  }

  std::string lacked_;
};

TEST_F(Connecting, AnIntroductionThatTheRouterCannotTakeFailsTheConnection) {
  const struct {
    const char* lacked;
    const char* report;
  } cases[] = {
      {"StartPluginEvent", "Unable to give the ServiceRouter the client start cookie.\n"},
      {"SetWorkingDir", "Unable to send our working directory to the ServiceRouter.\n"},
      {"RegisterServiceList", "Failed to send list of available services.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lacked);
    Client* client = clients.emplace_back(Ref<Client>::adopt(new Lacking(c.lacked))).get();
    Arguments arguments = {"program", "-sr_client_start_cookie", "5"};
    client->parseOptions(&arguments.argc, arguments.argv);
    EXPECT_TRUE(client->registerServiceFactory(&factory, nullptr));
    EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(client->connectToRouter(true, "127.0.0.1", router.port(), &wait)); }),
                HasSubstr(c.report));
  }
}

TEST_F(Connecting, AFactoryMadeForOneClientIsOfferedByItAlone) {
  struct ForClient : ServiceFactory {
    explicit ForClient(Client* client) : ServiceFactory(client, "own", kUnlimited) {}
    STPSpecClass* create(STPTransport*, int, int) override { return nullptr; }
  };
  Client* client = connect();
  const ForClient offered(client);
  EXPECT_EQ(ServiceFactory::findByName(serviceFactoryList, "own"), nullptr);
  EXPECT_THAT(heardFrom(client), testing::Contains("RegisterServiceList name_list=own"));
}

TEST_F(Connecting, AFactoryMadeForOneClientLeavesItWhenDestroyed) {
  struct Own : ServiceFactory {
    explicit Own(Client* client) : ServiceFactory(client, "own", kUnlimited) {}
    STPSpecClass* create(STPTransport*, int, int) override { return new RankEnd; }
  };
  // Gone while queued for a router: it is not offered.
  Client* early = newClient();
  { const Own gone(early); }
  connect(early, /*persistent=*/false);
  EXPECT_THAT(heardFrom(early), testing::Not(testing::Contains(HasSubstr("RegisterServiceList"))));

  // Gone once it has its RN: a request for it is refused.
  Client* late = connect();
  std::optional<Own> offered(std::in_place, late);
  settle(late);
  offered.reset();
  const Outcome refused = request(connect(), "own");
  EXPECT_FALSE(refused.connected || refused.accepted);
}

TEST_F(Connecting, AConnectionWhoseFactoryGoesAwayWhileItNegotiatesIsStillMade) {
  struct Own : ServiceFactory {
    explicit Own(Client* client) : ServiceFactory(client, "own", kUnlimited) {}
    STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) override {
      auto* end = new RankEnd;
      end->setTransport(transport, local_rn, remote_rn, 0);
      return end;
    }
  };
  // Destroys the factory inside the requester's wait, once the provider has accepted.
  struct Interrupting : LoopWait {
    void waitStep() override {
      if (provider->numConnections() > 0) offered.reset();
      LoopWait::waitStep();
    }
    Client* provider = nullptr;
    std::unique_ptr<Own> offered;
  } interrupting;
  interrupting.provider = connect();
  interrupting.offered = std::make_unique<Own>(interrupting.provider);
  settle(interrupting.provider);

  Outcome outcome;
  outcome.connected = connect()->requestServiceConnection("own", outcome.end.get(), &outcome.found, &outcome.accepted,
                                                          &interrupting, nullptr, false, false, false, false, nullptr);
  EXPECT_TRUE(outcome.connected);
  EXPECT_FALSE(interrupting.offered);
  EXPECT_TRUE(runUntil([&] { return interrupting.provider->servedConnectionCount() == 1; }));
  EXPECT_EQ(outcome.end->askRank(&wait), RankEnd::kRank);
}

TEST_F(Connecting, AsksTheRouterToDebugAPluginWhenTold) {
  Client* client = newClient();
  Arguments arguments = {"program", "-sr_stop_debug",   "other", "-sr_debugger", "dbg", "-sr_debugger_opts",
                         "-q",      "-sr_debug_format", "a b"};
  EXPECT_EQ(stderrOf([&] { client->parseOptions(&arguments.argc, arguments.argv); }), "");
  connect(client, /*persistent=*/false);
  EXPECT_TRUE(client->debugPlugin("third", /*do_debug=*/true));
  EXPECT_THAT(heardFrom(client),
              ElementsAre("SetWorkingDir working_dir=" + std::string(gen_getcwd()),
                          "DebugPlugin plugin_name=other do_debug=0 debugger=dbg debugger_opts=-q debug_format=a,b",
                          "PersistentService persistent=0",
                          "DebugPlugin plugin_name=third do_debug=1 debugger= debugger_opts= debug_format=a,b"));
}

TEST_F(Connecting, APluginIsNeitherLaunchedNorConnectedWithoutAProgramAHostAndARouter) {
  Client* client = connect();
  char* error = nullptr;
  for (const char* host : {"", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(client->connectPlugin(host, 1, &wait, &error), Client::kNoPlugin);
    EXPECT_EQ(taken(std::exchange(error, nullptr)), "Invalid host specified.");
  }
  Arguments unnamed = {""};
  EXPECT_EQ(client->launchPlugin(unnamed.argv, unnamed.argc, &wait, false, &error, nullptr), Client::kNoPlugin);
  EXPECT_EQ(client->launchPlugin(nullptr, 1, &wait, false, &error, nullptr), Client::kNoPlugin);
  EXPECT_EQ(error, nullptr);
  EXPECT_THAT(heardFrom(client), testing::Not(testing::Contains(testing::StartsWith("RequestPlugin"))));

  const TestSocket not_listening;
  ASSERT_TRUE(platform::bindSocket(not_listening.fd(), {.address = platform::kLoopbackAddress}));
  Client* unconnected = newClient();
  Arguments arguments = {"program", "-connect_servicerouter", std::to_string(not_listening.address().port)};
  unconnected->parseOptions(&arguments.argc, arguments.argv);
  EXPECT_THAT(stderrOf([&] { EXPECT_EQ(unconnected->connectPlugin("host", 1, &wait, &error), Client::kNoPlugin); }),
              HasSubstr("Unable to connect to ServiceRouter who launched us."));
  EXPECT_EQ(taken(error), "Unable to connect to ServiceRouter.");
}

TEST_F(Connecting, AFailedConnectCanBeTriedAgain) {
  const TestSocket not_listening;
  ASSERT_TRUE(platform::bindSocket(not_listening.fd(), {.address = platform::kLoopbackAddress}));
  Client* client = newClient();
  EXPECT_THAT(stderrOf([&] {
                EXPECT_FALSE(client->connectToRouter(true, "127.0.0.1", not_listening.address().port, nullptr));
              }),
              HasSubstr("Unable to connect to specified service router."));
  EXPECT_EQ(client->getTransport(), nullptr);
  settle(connect(client));
}

TEST_F(Connecting, FailsWhenThePeerHangsUpBeforeNegotiating) {
  const TransportPair pair = tcpPair();
  pair.b->disconnect(nullptr);
  EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(newClient()->attachTransport(true, pair.a.get(), nullptr)); }),
              HasSubstr("Negotiation with ServiceRouter failed"));
}

TEST_F(Connecting, AnAttachedTransportStaysItsOwners) {
  const Ref transport = newTransport();
  transport->connect("127.0.0.1", router.port(), nullptr);
  ASSERT_TRUE(newClient()->attachTransport(true, transport.get(), nullptr));
  settle(clients.back().get());
  clients.clear();
  EXPECT_EQ(transport->getRefCount(), 1);
}

TEST_F(Connecting, AZoneThatLeadsOutOfTheTemporaryDirectoryTouchesNothing) {
  const TempDir dir;
  static std::string temporary;
  temporary = dir.path("tmp");
  const ScopedValue hook(
      gen_tmpdir_hook, +[](const char*) { return temporary.c_str(); });
  dir.write("tmp/svc_/keep", "");
  dir.write("victim", "Port = 1\n");

  Client* client = newClient();
  Arguments arguments = {"program", "-sr_new", "-sr_zone", "\\..\\..\\victim"};
  client->parseOptions(&arguments.argc, arguments.argv);
  EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(client->ensureConnected(&wait)); }), HasSubstr("path separator"));
  EXPECT_EQ(dir.read("victim"), "Port = 1\n");
}

// With the client's own retry handler, which has no time limit: only noticing the loss ends these waits.
TEST(RouterDeath, EndsEveryWaitWithItsFailure) {
  using Client = ServiceRouter_Proxy;
  const std::pair<const char*, void (*)(Client&)> waits[] = {
      {"RequestServiceConnection",
       [](Client& client) {
         const auto end = Ref<RankEnd>::adopt(new RankEnd);
         char* error = nullptr;
         EXPECT_FALSE(client.requestServiceConnectionOnPlugin("rank", end.get(), 9, nullptr, false, &error));
         EXPECT_EQ(taken(error), "Transport died while waiting for connection.");
       }},
      {"RequestPluginLaunch",
       [](Client& client) { EXPECT_EQ(client.launchPluginCommandLine("program", nullptr, true, nullptr), -1); }},
      {"RequestPluginConnect",
       [](Client& client) { EXPECT_EQ(client.connectPlugin("host", 1, nullptr, nullptr), -1); }},
      {"RequestPluginIdForService",
       [](Client& client) {
         EXPECT_EQ(client.requestPluginIdForService("rank", nullptr, nullptr, false, nullptr), -1);
       }},
      {"RequestValueOfNameOnPlugin",
       [](Client& client) { EXPECT_EQ(client.getWorkingDirOfPlugin(9, nullptr), nullptr); }},
      {"RequestLocation", [](Client& client) { EXPECT_FALSE(client.requestLocation(nullptr, nullptr, nullptr)); }},
      {"GetEnvironmentVariable", [](Client& client) { EXPECT_EQ(client.getEnvironmentVariable("A"), nullptr); }},
      {"NumPersistentServices", [](Client& client) { EXPECT_EQ(client.numPersistentServices(nullptr, nullptr), -1); }},
  };
  for (const auto& [request, wait] : waits) {
    SCOPED_TRACE(request);
    Router router;
    router.intercept(request, [&](auto...) { router.die(); });
    const auto client = Ref<Client>::adopt(new Client);
    ASSERT_TRUE(client->connectToRouter(true, "127.0.0.1", router.port(), nullptr));
    wait(*client);
    EXPECT_FALSE(client->isRouterAlive());
    EXPECT_EQ(client->getRefCount(), 1);
    EXPECT_FALSE(STPTransport::isNested());
  }
}

}  // namespace
