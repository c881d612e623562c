#include "services/servicerouter_proxy/client/router_fixture.h"
#include "shared/core/exit.h"
#include "support/fresh_process.h"
#include "support/recording_log.h"
#include "support/stderr_of.h"

namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using Events = RouterTest;

TEST_F(Events, AForwardedLineArrivesWholeAndCausesNoFurtherLine) {
  Client* client = connect();
  const std::string value(5000, 'x');
  tell(client, "StartLogging", Body().flag("log_full_message", true));
  client->setEnvironmentVariable("A", value.c_str());
  settle(client);

  const std::vector<std::string> heard = heardFrom(client);
  EXPECT_THAT(heard, Contains(AllOf(StartsWith("LogMessageEvent message="),
                                    testing::EndsWith("): ServiceRouter(2,1): SEND: SetEnvironmentVariable: "
                                                      "variable:\"A\", value:\"" +
                                                      value + "\"\n")))
                         .Times(1));
  EXPECT_THAT(heard, Contains("SetEnvironmentVariable variable=A value=" + value));
  EXPECT_THAT(heard, Not(Contains(HasSubstr("SEND: LogMessageEvent"))));
}

TEST_F(Events, ANewLogTakesOverFromTheOldOneEverywhere) {
  Client* provider = connectProvider(&factory);
  provider->setLog(new RecordingLog);
  const Outcome link = request(connect(), "rank", Route::kDirect);
  ASSERT_TRUE(link.connected);
  tell(provider, "StartLogging");
  tell(provider, "StartLogging");
  EXPECT_EQ(factory.latest->askRank(&wait), RankEnd::kRank);
  EXPECT_THAT(heardFrom(provider), Contains(HasSubstr("Rank(40,41): SEND: get_detect_rank")));

  // The failure to forward is itself something that would be logged.
  router.die();
  ASSERT_TRUE(runUntil([&] { return !provider->isRouterAlive(); }));
  EXPECT_EQ(factory.latest->askRank(&wait), RankEnd::kRank);
  EXPECT_EQ(provider->numPersistentServices(nullptr, &wait), -1);
}

TEST_F(Events, AForwardedLineIsCutAtTheBufferUnlessFullMessagesAreAsked) {
  Client* client = connect();
  const std::string value(20000, 'x');
  for (const bool full : {false, true}) {
    tell(client, "StartLogging", Body().flag("log_full_message", full));
    const std::string name = full ? "FULL" : "CUT";
    client->setEnvironmentVariable(name.c_str(), value.c_str());
    settle(client);
    std::vector<std::string> heard = heardFrom(client);
    std::erase_if(heard, [&](const std::string& line) {
      return !line.starts_with("LogMessageEvent") || line.find("variable:\"" + name + "\"") == line.npos;
    });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].ends_with(value + "\"\n"), full);
    // A cut line keeps 16383 characters of the log's buffer, and ends without its line end.
    if (!full) {
      EXPECT_EQ(heard[0].size(), std::string("LogMessageEvent message=").size() + 16383);
    }
  }
}

TEST_F(Events, ThePortOfALocationWithoutAHostIsKeptUntilOneWithAHost) {
  Client* client = connect();
  const struct {
    const char* host;
    uint32_t port;
    const char* host_after;
    int32_t port_after;
  } locations[] = {{nullptr, 1234, nullptr, 1234}, {"far", 99, "far", 99}, {"other", 5, "far", 99}};
  for (const auto& location : locations) {
    tell(client, "LocationEvent", Body().text("hostname", location.host).number("port", location.port));
    EXPECT_STREQ(client->options().router_host.get(), location.host_after);
    EXPECT_EQ(client->options().router_port, location.port_after);
  }
}

TEST_F(Events, TheLocationIsAwaitedAlsoWhileTheClientIsMarkedDown) {
  Client* client = connect();
  static_cast<STPSpecClass*>(client)->disconnect();
  router.send(client->getPluginId(), "LocationEvent", Body().text("hostname", "far").number("port", 99));
  char* host = nullptr;
  int port = 0;
  EXPECT_TRUE(client->requestLocation(&host, &port, nullptr));
  EXPECT_STREQ(host, "far");
  EXPECT_EQ(port, 99);
}

TEST_F(Events, APluginIsAskedOnceForEachValue) {
  Client* owner = connect();
  Client* asker = connect();
  const int32_t id = owner->getPluginId();
  owner->addNameValueResolver(new NameValueResolver("colour", "red", /*shared=*/false));
  EXPECT_EQ(owner->countSharedResolvers(), 1);  // "cwd"
  for (int round = 0; round < 2; ++round) {
    EXPECT_STREQ(asker->getValueOfNameOnPlugin(id, "colour", &wait), "red");
    EXPECT_EQ(asker->getValueOfNameOnPlugin(id, "unknown", &wait), nullptr);
  }
  EXPECT_THAT(heardFrom(asker), Contains(StartsWith("RequestValueOfNameOnPlugin")).Times(2));
}

TEST_F(Events, ALaterAnswerReplacesAnEarlierOne) {
  Client* client = connect();
  for (const char* text : {"C:\\old", "C:\\new"}) {
    tell(client, "ValueOfNameOnPluginEvent", Body().number("plugin_id", 3).text("name", "cwd").text("value", text));
    tell(client, "PluginConnectedEvent", Body().number("cookie", 5).number("pluginID", 3).text("errors", text));
    tell(client, "PluginIdForServiceReplyEvent", Body().number("cookie", 5).text("service_name", text));
  }
  EXPECT_STREQ(client->getWorkingDirOfPlugin(3, &wait), "C:\\new");
  char* errors = nullptr;
  EXPECT_EQ(client->waitForPluginConnected(5, &wait, &errors), 3);
  EXPECT_EQ(taken(errors), "C:\\new");
  EXPECT_STREQ(std::unique_ptr<PluginIdAnswer>(client->waitForPluginIdForService(5, &wait))->service_name.get(),
               "C:\\new");
}

// A plugin's directory is looked up by the process-wide client.
TEST_F(Events, APathOfAConnectionIsMeantAsItsPeerMeansIt) {
  inFreshProcess([&] {
    Client* provider = connect(Client::ensureInstance());
    ASSERT_TRUE(provider->registerServiceFactory(&factory, &wait));
    settle(provider);
    tell(provider, "ConnectionRequestedEvent",
         Body()
             .number("requesting_plugin_id", 3)
             .number("serviceRN", Router::kFirstRN)
             .number("remoteRN", 91)
             .texts("name_value_pairs", {"cwd", "C:\\work"}));
    ASSERT_TRUE(factory.latest);
    const auto resolved = [&](STPSpecClass* connection, const char* path) {
      return taken(provider->resolvePathForConnection(connection, path, &wait));
    };
    EXPECT_EQ(resolved(factory.latest.get(), "a\\..\\b.bin"), "C:\\work\\b.bin");
    EXPECT_EQ(resolved(factory.latest.get(), "ftp://host/b.bin"), "ftp://host/b.bin");
    EXPECT_EQ(resolved(Ref<RankEnd>::adopt(new RankEnd).get(), "a\\..\\b.bin"), "a\\..\\b.bin");
    Client::shutdown(/*wait_for_children=*/false);
    // The child exits without the fixture's destructor, and its exit must not run under a router that still serves.
    router.die();
  });
}

TEST_F(Events, EveryTextMayBeAbsent) {
  static int exits = 0;
  const ScopedValue hook(
      gen_exit_hook, +[](int, const char*) { ++exits; });
  const int exits_before = exits;
  Client* client = connectProvider(&factory);
  client->setLog(new RecordingLog);
  for (const char* event :
       {"ConnectionDroppedEvent", "ConnectionReplyEvent", "ConnectionRequestedEvent",
        "ForwardedRequestValueOfNameOnPlugin", "LocationEvent", "PluginConnectedEvent", "PluginIdForServiceReplyEvent",
        "RNBlockReservedEvent", "RequestLogDump", "ShutdownNowEvent", "StartPlugin", "ValueOfNameOnPluginEvent"}) {
    tell(client, event);
  }
  EXPECT_EQ(exits, exits_before + 1);
  EXPECT_THAT(heardFrom(client), Contains("StartPluginEvent cookie=0 success=0 error_message=Invalid arguments "
                                          "specified when attempting to launch plugin."));

  // Neither the nameless reply nor the nameless location has been taken for an answer.
  EXPECT_TRUE(request(client, "rank").connected);
  int port = 0;
  EXPECT_TRUE(client->requestLocation(nullptr, &port, &wait));
  EXPECT_EQ(port, router.port());

  router.intercept("RequestServiceConnection", [&](Router::PluginId from, const Request& asked) {
    router.send(from, "ConnectionReplyEvent",
                Body()
                    .text("serviceName", "rank")
                    .flag("wasFound", true)
                    .flag("is_shared_object", true)
                    .number("client_cookie", asked.number("client_cookie")));
  });
  EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(request(client, "rank").connected); }),
              HasSubstr("Unable to setup connection to shared object service."));
}

TEST_F(Events, AListHoldsNoMoreThanItsMessage) {
  constexpr uint32_t kSurplus = 0x7FFFFF00;
  router.intercept("RegisterServiceList", [&](Router::PluginId from, const Request&) {
    router.send(from, "RNBlockReservedEvent", Body().numbers("rn_list", {90}, kSurplus));
  });
  router.intercept("GetConnectedPluginInfo", [&](auto...) {
    router.reply(Body().records("plugin_info", {Body().number("_pid", 1), Body().text("_exec", "b")}, kSurplus));
  });
  Client* client = connectProvider(&factory);

  // A count that is believed would be enough arguments.
  tell(client, "StartPlugin", Body().texts("args", {"program"}, kSurplus));
  EXPECT_THAT(heardFrom(client), Contains(HasSubstr("Invalid arguments")));

  tell(client, "ConnectionRequestedEvent",
       Body()
           .number("requesting_plugin_id", 3)
           .number("serviceRN", 90)
           .number("remoteRN", 91)
           .texts("name_value_pairs", {"a", "1", "odd"}, kSurplus));
  ASSERT_EQ(client->numConnections(), 1);
  EXPECT_STREQ(client->getValueOfNameOnPlugin(3, "a", &wait), "1");

  ConnectedPluginInfoList list;
  ASSERT_TRUE(client->getConnectedPluginInfo(&wait, &list));
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.data[0]._pid, 1u);
  EXPECT_STREQ(list.data[1]._exec.get(), "b");
}

}  // namespace
