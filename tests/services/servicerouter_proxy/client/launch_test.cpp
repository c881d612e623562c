// How a client finds its router, and what it falls back on. This library launches no router, so every way that
// would launch one ends in that failure.

#include <cstdlib>

#include "services/servicerouter_proxy/client/router_fixture.h"
#include "services/servicerouter_proxy/port_files/port_file.h"
#include "shared/core/host_info.h"
#include "shared/core/messages.h"
#include "shared/files/temporary.h"
#include "shared/libcxxutil/strings/ut_string.h"
#include "support/arguments.h"
#include "support/fresh_process.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::StartsWith;
using Reports = std::vector<testing::Matcher<std::string>>;

const std::string kLaunchError = "E: A non-IDE application attempts to launch svc_router";
const std::string kNegotiationFailed = "W: Negotiation with ServiceRouter failed during initialization: ";

// The errors and warnings that `action` reports, as "E: text" and "W: text" without the line end. Left out is the
// warning, given once in a process, that the test program was not started as the library's programs are.
std::vector<std::string> reportsOf(const std::function<void()>& action) {
  static std::vector<std::string> reports;
  const ScopedValue hook(gen_message_hook, [](int level, const char* format, va_list arguments) {
    std::string text(UTString().printf("%c: ", level == MessageLevel::kError ? 'E' : 'W').vappendf(format, arguments));
    if (text.ends_with('\n')) text.pop_back();
    if (text.find("most likely gen_init() was not called") == text.npos) reports.push_back(text);
  });
  action();
  return std::exchange(reports, {});
}

// The zone "west" lives in a temporary directory of the test's own. Besides the router there are the port of one
// that has gone, and a program that listens on a port but hangs up on whoever negotiates.
class Finding : public RouterTest {
 protected:
  Finding() {
    temporary_ = dir.path();
    // The exit handler of the locks stops all freeing, and the leak checker would then report the library's caches.
    std::atexit([] { gen_alloc_hooks.free = gen_default_free; });
    EXPECT_TRUE(platform::bindSocket(gone.fd(), {.address = platform::kLoopbackAddress}));
    impostor.refuseNegotiation();
  }

  // Writes the zone's port file as a router in this process would, or removes it for 0.
  void announce(int port) const {
    std::filesystem::remove(dir.native("svc_west"));
    if (port)
      dir.write("svc_west", "Port = " + std::to_string(port) + "\nPid = " + std::to_string(gen_getpid()) + "\n");
  }
  bool announced() const { return dir.exists("svc_west"); }
  bool locked() const { return dir.exists("svc_west.lock"); }

  // What `client` reports while it applies "-sr_zone west" and `option` ("" for none), then connects. It waits with its
  // own retry handler, which gives up when the router hangs up.
  std::vector<std::string> reportsOfConnecting(Client* client, const std::string& option, bool expected) {
    Arguments arguments = {"program", "-sr_zone", "west", option};
    client->parseOptions(&arguments.argc, arguments.argv);
    return reportsOf([&] { EXPECT_EQ(client->connectOrLaunch(nullptr), expected); });
  }

  int gonePort() const { return gone.address().port; }

  const TempDir dir;
  const TestSocket gone;
  Router impostor;

 private:
  static inline std::string temporary_;
  ScopedValue<const char* (*)(const char*)> hook_{gen_tmpdir_hook, [](const char*) { return temporary_.c_str(); }};
};

TEST_F(Finding, TheZonesRouterIsUsedWhileItAnswers) {
  announce(router.port());
  Client* client = newClient();
  EXPECT_THAT(reportsOfConnecting(client, "", true), IsEmpty());
  EXPECT_EQ(client->getPluginId(), Router::kFirstPlugin);
  EXPECT_TRUE(announced());
  EXPECT_FALSE(locked());
}

TEST_F(Finding, EveryWayToANewRouterFailsAndLeavesTheZoneUnlocked) {
  const struct {
    const char* name;
    int port;  // of the port file
    const char* option;
    Reports reports;
    bool announced_after;
  } cases[] = {
      {"no router in the zone", 0, "", {kLaunchError, "W: Unable to launch service router."}, false},
      {"the zone's router has gone",
       gonePort(),
       "",
       {kLaunchError, "W: Unable to connect to a running or launch a new servicerouter."},
       true},
      {"the zone's router does not negotiate",
       impostor.port(),
       "",
       {StartsWith(kNegotiationFailed),
        "W: Unable to connect to existing service router, attempting to start our own...", kLaunchError,
        "W: Unable to launch new servicerouter."},
       false},
      {"a new router wanted", router.port(), "-sr_new", {kLaunchError, "W: Unable to launch service router."}, false},
      {"a private router wanted",
       router.port(),
       "-sr_private",
       {kLaunchError, "W: Unable to launch private service router."},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    announce(c.port);
    Client* client = newClient();
    EXPECT_THAT(reportsOfConnecting(client, c.option, false), ElementsAreArray(c.reports));
    EXPECT_EQ(client->getPluginId(), Client::kNoPlugin);
    EXPECT_EQ(announced(), c.announced_after);
    EXPECT_FALSE(locked());
  }
}

// The client waits for the lock, for 20 seconds, before it gives up.
TEST_F(Finding, AZoneThatStaysLockedIsGivenUp) {
  announce(router.port());
  ServiceRouterFileLock held;
  ASSERT_TRUE(lockServiceRouterFile(&held, "west", nullptr, nullptr));
  Client* client = newClient();
  EXPECT_THAT(reportsOfConnecting(client, "", false), ElementsAre("E: Unable to lock service router file."));
  EXPECT_TRUE(unlockServiceRouterFile(&held));
  EXPECT_EQ(client->getPluginId(), Client::kNoPlugin);
}

TEST_F(Finding, AProgramThatARouterLaunchedConnectsBackToIt) {
  announce(gonePort());
  const struct {
    int port;
    Reports reports;
    bool connects;
  } cases[] = {
      {router.port(),
       {"W: Incompatible options specified, defaulting to connecting to launching ServiceRouter."},
       /*connects=*/true},
      {gonePort(),
       {"W: Incompatible options specified, defaulting to connecting to launching ServiceRouter.",
        "E: Unable to connect to ServiceRouter who launched us."},
       false},
      {impostor.port(),
       {"W: Incompatible options specified, defaulting to connecting to launching ServiceRouter.",
        StartsWith(kNegotiationFailed), "W: Unable to initialize service router."},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    Client* client = newClient();
    Arguments arguments = {"program", "-sr_connect_servicerouter_port", std::to_string(c.port), "-sr_new"};
    client->parseOptions(&arguments.argc, arguments.argv);
    EXPECT_THAT(reportsOfConnecting(client, "-sr_private", c.connects), ElementsAreArray(c.reports));
    EXPECT_EQ(client->getPluginId() == Router::kFirstPlugin, c.connects);
    EXPECT_TRUE(announced());
  }
  // It was told the way, so it has not told the router its directory.
  EXPECT_THAT(heardFrom(clients.front().get()), ElementsAre("PersistentService persistent=0"));
}

TEST_F(Finding, AKnownLocationIsConnectedToWithoutLookingAtTheZone) {
  announce(impostor.port());
  for (const int port : {gonePort(), router.port()}) {
    Client* client = connect();
    tell(client, "LocationEvent", Body().text("hostname", "127.0.0.1").number("port", port));
    const bool gone_since = port == gonePort();
    const Reports reports =
        gone_since ? Reports{"W: Unable to connect to service router on 127.0.0.1 port " + std::to_string(port) + "."}
                   : Reports{};
    EXPECT_THAT(reportsOfConnecting(client, "", !gone_since), ElementsAreArray(reports));
  }
  EXPECT_TRUE(announced());
  EXPECT_FALSE(locked());
}

TEST_F(Finding, WithoutLeaveToLaunchOnlyARouterThatIsThereIsUsed) {
  inFreshProcess([&] {
    Arguments arguments = {"program", "-sr_zone", "west"};
    std::vector<std::string> reports = reportsOf([&] {
      EXPECT_FALSE(Client::startup(/*persistent=*/true, &arguments.argc, arguments.argv, nullptr, false, nullptr,
                                   /*connect_now=*/true, /*may_launch=*/false));
    });
    EXPECT_THAT(reports, IsEmpty());
    Client* client = Client::instance();

    announce(gonePort());
    EXPECT_THAT(reportsOfConnecting(client, "", false), IsEmpty());
    for (const char* option : {"-sr_new", "-sr_private"}) {
      announce(router.port());
      EXPECT_THAT(reportsOfConnecting(client, option, false), IsEmpty()) << option;
      EXPECT_TRUE(announced()) << option;
    }
    Arguments neither_new_nor_private = {"program", "-sr_shared", "-sr_reuse"};
    client->parseOptions(&neither_new_nor_private.argc, neither_new_nor_private.argv);
    announce(impostor.port());
    EXPECT_THAT(reportsOfConnecting(client, "", false),
                ElementsAre(StartsWith(kNegotiationFailed), "W: Unable to initialize service router."));
    EXPECT_TRUE(announced());
    EXPECT_FALSE(locked());

    announce(router.port());
    EXPECT_THAT(reportsOfConnecting(client, "", true), IsEmpty());
    EXPECT_EQ(client->getPluginId(), Router::kFirstPlugin);
    EXPECT_FALSE(locked());
    Client::shutdown(/*wait_for_children=*/false);
    // The child exits without the fixture's destructor, and its exit must not run under a router that still serves.
    router.die();
    impostor.die();
  });
}

TEST_F(Finding, AClientOfItsOwnRouterStartsNone) {
  Client* client = newClient();
  EXPECT_THAT(reportsOf([&] { EXPECT_FALSE(client->startupMe(/*persistent=*/true, nullptr)); }),
              ElementsAre(kLaunchError, "W: Unable to launch service router."));
  EXPECT_FALSE(client->getTransport());

  connect(client);
  EXPECT_THAT(reportsOf([&] { EXPECT_FALSE(client->startupMe(/*persistent=*/true, nullptr)); }),
              ElementsAre("E: Instance of ServiceRouter_Proxy already started when startupMe called."));
  EXPECT_EQ(client->getPluginId(), Router::kFirstPlugin);
}

}  // namespace
