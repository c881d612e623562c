// The DOR4AZE service, in a process of its own and in the built library.

#include "services/servicerouter_proxy/client/router_fixture.h"
#include "shared/core/clock.h"
#include "shared/core/host_info.h"
#include "shared/libcxxutil/process/child_wait.h"
#include "shared/libcxxutil/process/ut_command.h"
#include "support/arguments.h"
#include "support/fresh_process.h"
#include "support/raw_environment.h"
#include "support/scoped_env.h"
#include "support/stderr_of.h"
#include "support/temp_dir.h"

namespace {

using testing::HasSubstr;

constexpr const char* kService = "dor4azeFlash_so";
constexpr int32_t kDetectRank = 60;

// The build names its files as the build machine does, whose root is drive Z: on both systems.
std::string built(std::string path) {
  std::ranges::replace(path, '/', '\\');
  return "Z:" + path;
}

// A provider that has found the router through the port file of its zone.
class ProviderProcess : public RouteTest {
 protected:
  void SetUp() override {
    dir_.write("svc_west",
               "Port = " + std::to_string(router.port()) + "\nPid = " + std::to_string(gen_getpid()) + "\n");
    requester = connect();
    const ScopedEnv temporary("TMP", dir_.path());
    const std::string program = built(PLUGIN_PROGRAM);
    const char* const argv[] = {program.c_str(), "-sr_zone", "west", nullptr};
    provider.setArgv(argv, -1);
    ASSERT_TRUE(provider.start());
    ASSERT_TRUE(runUntil([&] {
      return provider.wait(0) || requester->requestPluginIdForService(kService, nullptr, &wait, false, nullptr) != -1;
    }));
  }

  TempDir dir_;
  Client* requester = nullptr;
  UTCommand provider;
};

INSTANTIATE_TEST_SUITE_P(, ProviderProcess, testing::Values(Route::kRouter, Route::kDirect), nameOfRoute);

TEST_P(ProviderProcess, AnswersAndEndsWhenTheRouterLetsItGo) {
  const Outcome link = request(requester, kService, GetParam());
  ASSERT_TRUE(link.connected);
  EXPECT_EQ(link.end->askRank(&wait), kDetectRank);
  EXPECT_EQ(router.forwarded() == 0, GetParam() == Route::kDirect);
  const int32_t id = requester->getPeerPluginId(link.end.get());

  EXPECT_TRUE(requester->dropConnection(link.end.get(), &wait, /*force=*/false));
  ASSERT_TRUE(provider.wait(kPatienceMs));
  EXPECT_EQ(provider.getExitStatus(), 0);
  EXPECT_EQ(router.heardFrom(id).back(), "RequestServiceRouterDisconnect");
}

TEST_P(ProviderProcess, ACallFailsWhenItDiesInTheMiddleOfIt) {
  const Outcome link = request(requester, "dying", GetParam());
  ASSERT_TRUE(link.connected);
  EXPECT_EQ(link.end->askRank(nullptr), std::nullopt);
  EXPECT_TRUE(runUntil([&] { return requester->numConnections() == 0; }));
}

TEST_P(ProviderProcess, EndsWhenTheRouterDies) {
  const Outcome link = request(requester, kService, GetParam());
  ASSERT_TRUE(link.connected);
  router.die();
  ASSERT_TRUE(provider.wait(kPatienceMs));
  EXPECT_EQ(provider.getExitStatus(), 0);
  EXPECT_EQ(link.end->askRank(nullptr), std::nullopt);
}

using Plugins = RouterTest;

TEST_F(Plugins, TheRouterHasOneStartedWithItsEnvironmentAndDirectory) {
  const TempDir dir;
  Client* client = connect();
  client->setEnvironmentVariable("PLUGIN_MARK", "from the router");
  Arguments command = {built(PLUGIN_PROGRAM)};
  const int32_t id = client->launchPlugin(command.argv, command.argc, &wait, true, nullptr, dir.path().c_str());
  ASSERT_EQ(id, client->getPluginId() + 1);
  EXPECT_STREQ(client->getValueOfNameOnPlugin(id, "mark", &wait), "from the router");
  EXPECT_STREQ(client->getWorkingDirOfPlugin(id, &wait), dir.path().c_str());
  // What was unset before the start is left set, and empty.
  EXPECT_THAT(rawEntriesOf("PLUGIN_MARK"), testing::ElementsAre("PLUGIN_MARK="));

  const Outcome link = request(client, kService);
  ASSERT_TRUE(link.connected);
  EXPECT_EQ(link.end->askRank(&wait), kDetectRank);
  EXPECT_TRUE(client->dropConnection(link.end.get(), &wait, /*force=*/false));

  UTList<int> handles;
  client->getLaunchedPluginHandles(&handles);
  ASSERT_EQ(handles.count(), 1);
  const int handle = *handles.begin();
  EXPECT_TRUE(ut_wait_for_child(handle, nullptr, kPatienceMs, false, false, nullptr));
  EXPECT_TRUE(client->forgetLaunchedPlugin(handle));
  EXPECT_FALSE(client->forgetLaunchedPlugin(handle));
  client->getLaunchedPluginHandles(&handles);
  EXPECT_EQ(handles.count(), 0);
}

TEST_F(Plugins, AProgramThatCannotBeStartedIsReported) {
  const TempDir dir;
  Arguments command = {dir.path("missing.exe")};
  char* error = nullptr;
  EXPECT_EQ(connect()->launchPlugin(command.argv, command.argc, &wait, true, &error, nullptr), -1);
  EXPECT_EQ(taken(error), "Unable to launch plugin.");
}

TEST_F(Plugins, TheBuiltLibraryAnswersInThisProcess) {
  router.offerLibrary(kService, built(DRIVER_LIBRARY));
  router.offerLibrary("not in there", built(DRIVER_LIBRARY));
  Client* client = connect();
  for (const Route route : {Route::kRouter, Route::kDirect}) {
    const Outcome link = request(client, kService, route);
    ASSERT_TRUE(link.connected);
    EXPECT_EQ(link.end->askRank(nullptr), kDetectRank);
    EXPECT_TRUE(client->dropConnection(link.end.get(), &wait, /*force=*/false));
    EXPECT_EQ(link.end->getRefCount(), 1);
  }
  EXPECT_EQ(router.forwarded(), 0);
  EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(request(client, "not in there").connected); }),
              HasSubstr("Unable to setup connection to shared object service."));
}

TEST_F(Plugins, ALibraryServiceAskedOfAPluginIsConnectedOrNotAtAll) {
  router.offerLibrary(kService, built(DRIVER_LIBRARY));
  router.offerLibrary("not in there", built(DRIVER_LIBRARY));
  Client* client = connect();
  const auto ask = [&](const char* service, RankEnd* end) {
    return client->requestServiceConnectionOnPlugin(service, end, client->getPluginId(), &wait, false, nullptr);
  };
  const auto end = Ref<RankEnd>::adopt(new RankEnd);
  EXPECT_TRUE(ask(kService, end.get()));
  EXPECT_EQ(end->askRank(nullptr), kDetectRank);
  EXPECT_EQ(client->numConnections(), 1);

  const auto missing = Ref<RankEnd>::adopt(new RankEnd);
  EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(ask("not in there", missing.get())); }),
              HasSubstr("Unable to setup connection to shared object service."));
  EXPECT_EQ(client->numConnections(), 1);
}

TEST_F(Plugins, TheRouterHearsNothingOfADroppedLibraryService) {
  router.offerLibrary(kService, built(DRIVER_LIBRARY));
  Client* client = connect();
  DeathCounter counter;
  client->addConnectionDiedListener(&counter);
  const Outcome link = request(client, kService);
  ASSERT_TRUE(link.connected);
  // Nor is it the connection that the router drops by the RNs that its loopback pair happens to have.
  tell(client, "ConnectionDroppedEvent", Body().number("serviceRN", 1).number("remoteRN", 2));
  EXPECT_EQ(link.end->askRank(nullptr), kDetectRank);
  const std::vector<std::string> before = heardFrom(client);

  EXPECT_TRUE(client->dropConnection(link.end.get(), &wait, /*force=*/false));
  EXPECT_EQ(heardFrom(client), before);
  EXPECT_TRUE(link.end->isDisconnected());
  EXPECT_EQ(counter.deaths, 1);
  EXPECT_EQ(client->numConnections(), 0);
}

TEST_F(Plugins, TheRouterHearsNothingOfALibraryServiceDroppedAgainOrNeverStarted) {
  router.offerLibrary(kService, built(DRIVER_LIBRARY));
  router.offerLibrary("not in there", built(DRIVER_LIBRARY));
  Client* client = connect();
  const Outcome made = request(client, kService);
  ASSERT_TRUE(made.connected);
  Outcome never;
  EXPECT_THAT(stderrOf([&] { never = request(client, "not in there"); }), HasSubstr("Unable to setup connection"));
  ASSERT_FALSE(never.connected);
  const std::vector<std::string> before = heardFrom(client);

  for (RankEnd* end : {made.end.get(), made.end.get(), never.end.get()}) {
    EXPECT_TRUE(client->dropConnection(end, &wait, /*force=*/false));
  }
  EXPECT_EQ(heardFrom(client), before);
  EXPECT_EQ(client->numConnections(), 0);
}

TEST_F(Plugins, ADebuggerIsAttachedToThisProgramWhenAllOfItIsGiven) {
  const TempDir dir;
  Client* client = newClient();
  Arguments arguments = {"program",
                         "-sr_debug_startup",
                         "-sr_debug_debugger",
                         built(RECORDER_PROGRAM),
                         "-sr_debug_debugger_opts",
                         "record '" + dir.native("seen").string() + "'"};
  client->parseOptions(&arguments.argc, arguments.argv);
  client->attachStartupDebugger();
  ASSERT_TRUE(repeatUntil([&] { return dir.exists("seen"); }, [] { gen_sleep_ms(20); }));
  EXPECT_EQ(dir.read("seen"), "[" + std::to_string(gen_getpid()) + "]");
}

TEST(ProcessClient, ResolvesARelativePathInThePluginsDirectory) {
  inFreshProcess([] {
    Router router;
    router.intercept("RequestValueOfNameOnPlugin", [&](Router::PluginId from, const Request&) {
      router.send(from, "ValueOfNameOnPluginEvent",
                  Body().number("plugin_id", 3).text("name", "cwd").text("value", "C:\\build"));
    });
    Arguments arguments = {"program", "-connect_servicerouter", std::to_string(router.port())};
    ASSERT_TRUE(ServiceRouter_Proxy::startup(true, &arguments.argc, arguments.argv, nullptr, false, nullptr,
                                             /*connect_now=*/false, /*may_launch=*/false));
    ServiceRouter_Proxy* client = ServiceRouter_Proxy::instance();
    EXPECT_EQ(taken(client->resolvePathOnPlugin(3, "a\\..\\image.bin", nullptr)), "C:\\build\\image.bin");
    EXPECT_EQ(taken(client->resolvePathOnPlugin(3, "D:\\image.bin", nullptr)), "D:\\image.bin");
    ServiceRouter_Proxy::shutdown(/*wait_for_children=*/false);
  });
}

TEST(RouterWaitCallback, ListsWhoKeepsTheRouterAliveAndLeavesAgain) {
  inFreshProcess([] {
    Router router;
    ServiceRouter_Proxy* client = ServiceRouter_Proxy::ensureInstance();
    ASSERT_TRUE(client->connectToRouter(/*persistent=*/false, "127.0.0.1", router.port(), nullptr));

    // Any running process can stand for the router's.
    Arguments command = {built(PLUGIN_PROGRAM)};
    ASSERT_EQ(client->launchPlugin(command.argv, command.argc, nullptr, true, nullptr, nullptr), 8);
    UTList<int> handles;
    client->getLaunchedPluginHandles(&handles);

    const std::string report = stderrOf([&] { routerWaitCallback(*handles.begin(), "svc_router"); });
    EXPECT_THAT(report, HasSubstr("\tPlugin: plugin7 (PID=0), Persistent: 0, Plugin ID: 7\n"));
    EXPECT_THAT(report, HasSubstr("I am plugin ID: 9\n"));
    int total = 0;
    EXPECT_TRUE(repeatUntil([&] { return total == 2; }, [&] { client->numPersistentServices(&total, nullptr); }));

    router.die();
    ServiceRouter_Proxy::shutdown(/*wait_for_children=*/true);
  });
}

// A process of the recorder program, which stands for the router's.
class StandIn : public UTCommand {
 public:
  explicit StandIn(const char* action) {
    appendArg(built(RECORDER_PROGRAM).c_str());
    appendArg(action);
    appendArg("0");
    EXPECT_TRUE(start());
  }
  int handle() const { return getPid(false); }
};

TEST(RouterWaitCallback, SaysWhyItCannotListWhoKeepsTheRouterAlive) {
  inFreshProcess([] {
    Router router;
    const TestSocket gone;
    ASSERT_TRUE(platform::bindSocket(gone.fd(), {.address = platform::kLoopbackAddress}));
    router.intercept("RequestLocation", [&](Router::PluginId from, const Request&) {
      router.send(from, "LocationEvent", Body().text("hostname", "127.0.0.1").number("port", gone.address().port));
    });
    ASSERT_TRUE(ServiceRouter_Proxy::ensureInstance()->connectToRouter(true, "127.0.0.1", router.port(), nullptr));
    StandIn ended("exit");
    ASSERT_TRUE(ended.wait(kPatienceMs));
    StandIn running("linger");

    EXPECT_EQ(stderrOf([&] { routerWaitCallback(running.handle(), "plugin tool"); }), "");
    EXPECT_EQ(stderrOf([&] { routerWaitCallback(ended.handle(), "svc_router"); }),
              "svc_router apparently still exists, but we cannot find its PID.\n");
    const std::string report = stderrOf([&] { routerWaitCallback(running.handle(), "svc_router"); });
    EXPECT_THAT(report, HasSubstr("Unable to connect to sr_host 127.0.0.1, trying again with 127.0.0.1.\n"));
    EXPECT_THAT(report, testing::EndsWith("Unable to connect to svc_router which is apparently still alive.\n"));
    EXPECT_TRUE(running.terminate());
    ServiceRouter_Proxy::shutdown(/*wait_for_children=*/false);
  });
}

TEST(RouterWaitCallback, SaysWhenTheRouterShowsNoPluginOrDoesNotAnswer) {
  inFreshProcess([] {
    Router router;
    bool answered = false;
    router.intercept("GetConnectedPluginInfo", [&](auto...) {
      if (std::exchange(answered, true)) return router.die();
      router.reply(Body().records("plugin_info", {}));
    });
    ASSERT_TRUE(ServiceRouter_Proxy::ensureInstance()->connectToRouter(true, "127.0.0.1", router.port(), nullptr));
    StandIn running("linger");
    EXPECT_EQ(stderrOf([&] { routerWaitCallback(running.handle(), "the svc_router"); }),
              "Timed out waiting for svc_router to disconnect, but found no plugins still connected.\n");
    EXPECT_EQ(stderrOf([&] { routerWaitCallback(running.handle(), "svc_router"); }),
              "Unable to get connected plugin info from svc_router.\n");
    EXPECT_TRUE(running.terminate());
    ServiceRouter_Proxy::shutdown(/*wait_for_children=*/false);
  });
}

}  // namespace
