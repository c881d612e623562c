// What a program learns of the other plugins before it goes, and whom it tells that it goes.

#include "services/servicerouter_proxy/client/router_fixture.h"
#include "services/servicerouter_proxy/companions/service_conn_retry_handler.h"
#include "shared/directories/user_directories.h"
#include "support/arguments.h"
#include "support/fresh_process.h"
#include "support/host_log.h"
#include "support/stderr_of.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

Body plugin(uint32_t id, bool persistent, const char* exec) {
  return Body().flag("_persistent", persistent).text("_exec", exec).number("_pluginID", id);
}

// Answers the questions for the connected plugins with these lists in turn, and then with the last one again.
class PluginLists {
 public:
  PluginLists(Router& router, std::vector<std::vector<Body>> lists) : lists_(std::move(lists)) {
    router.intercept("GetConnectedPluginInfo", [this, &router](auto...) {
      const auto next = static_cast<size_t>(asked_++);  // before the answer, which the client may take at once
      router.reply(Body().records("plugin_info", lists_[std::min(next, lists_.size() - 1)]));
    });
  }
  int asked() const { return asked_; }

 private:
  std::vector<std::vector<Body>> lists_;
  std::atomic<int> asked_ = 0;
};

// Both look at the process-wide client, which this program connects as plugin 7.
ServiceRouter_Proxy* connectProcessClient(const Router& router) {
  ServiceRouter_Proxy* client = ServiceRouter_Proxy::ensureInstance();
  EXPECT_TRUE(client->connectToRouter(/*persistent=*/true, "127.0.0.1", router.port(), nullptr));
  EXPECT_EQ(client->getPluginId(), Router::kFirstPlugin);
  return client;
}

TEST(PersistentServices, AreWaitedForUntilOneIsLeft) {
  inFreshProcess([] {
    Router router;
    const PluginLists lists(router, {{plugin(7, true, "a"), plugin(8, true, "b"), plugin(9, false, "c")},
                                     {plugin(7, true, "a"), plugin(8, true, "b")},
                                     {plugin(7, true, "a"), plugin(8, false, "b")}});
    connectProcessClient(router);
    EXPECT_TRUE(ServiceRouter_Proxy::waitForSinglePersistentService(nullptr, kPatienceMs));
    EXPECT_EQ(lists.asked(), 3);

    // Without time to wait it does not even ask.
    EXPECT_FALSE(ServiceRouter_Proxy::waitForSinglePersistentService(nullptr, 0));
    EXPECT_EQ(lists.asked(), 3);

    // A router that cannot be asked has nothing to wait for.
    router.die();
    EXPECT_TRUE(ServiceRouter_Proxy::waitForSinglePersistentService(nullptr, kPatienceMs));
    ServiceRouter_Proxy::shutdown(/*wait_for_children=*/false);
  });
}

TEST(PersistentServices, ThatStayPastTheTimeLimitFailTheWait) {
  inFreshProcess([] {
    Router router;
    const PluginLists lists(router, {{plugin(7, true, "a"), plugin(8, true, "b")}});
    connectProcessClient(router);
    EXPECT_FALSE(ServiceRouter_Proxy::waitForSinglePersistentService(nullptr, 50));
    EXPECT_EQ(lists.asked(), 1);
    ServiceRouter_Proxy::shutdown(/*wait_for_children=*/false);
  });
}

TEST(PersistentServices, BesidesThisProgramAreReported) {
  inFreshProcess([] {
    Router router;
    const PluginLists lists(router, {{plugin(7, true, "me"), plugin(9, true, "tool"), plugin(10, true, ""),
                                      plugin(11, false, "other"), plugin(12, true, nullptr)},
                                     {plugin(7, true, "me"), plugin(9, false, "tool")}});
    connectProcessClient(router);
    EXPECT_EQ(stderrOf([] { EXPECT_TRUE(ServiceRouter_Proxy::reportExtraPersistentServices(nullptr)); }),
              "ERROR: 4 persistent services still alive, only 1 expected. Still connected:\n"
              "\ttool, PluginId: 9, persistent: 1\n"
              "\tUnnamed, PluginId: 10, persistent: 1\n"
              "\tUnnamed, PluginId: 12, persistent: 1\n");
    EXPECT_EQ(stderrOf([] { EXPECT_FALSE(ServiceRouter_Proxy::reportExtraPersistentServices(nullptr)); }), "");
    router.die();
    EXPECT_EQ(stderrOf([] { EXPECT_FALSE(ServiceRouter_Proxy::reportExtraPersistentServices(nullptr)); }), "");
    EXPECT_EQ(lists.asked(), 2);
    ServiceRouter_Proxy::shutdown(/*wait_for_children=*/false);
  });
}

using Supervision = RouterTest;

TEST_F(Supervision, TheRouterIsToldToDumpALogToReserveRNsAndToShutDown) {
  Client* client = connect();
  EXPECT_TRUE(client->dumpPluginLog(9, "why", /*trace=*/true, "trace.txt", "C:\\history", 0x100000001));
  client->ReserveRNBlock(3, /*synchronous=*/false, &wait, nullptr);
  EXPECT_TRUE(client->shutdownRouter("bye"));
  EXPECT_THAT(heardFrom(client), ElementsAre("SetWorkingDir working_dir=" + std::string(gen_getcwd()),
                                             "DumpPluginLog plugin_id=9 reason=why trace=1 trace_filename=trace.txt "
                                             "history_dir=C:\\history history_buf_size=4294967297",
                                             "ReserveRNBlock count=3", "ShutdownNow shutdown_message=bye"));

  const TestSocket not_listening;
  ASSERT_TRUE(platform::bindSocket(not_listening.fd(), {.address = platform::kLoopbackAddress}));
  Client* unconnected = newClient();
  Arguments arguments = {"program", "-connect_servicerouter", std::to_string(not_listening.address().port)};
  unconnected->parseOptions(&arguments.argc, arguments.argv);
  static_cast<void>(stderrOf([&] { EXPECT_FALSE(unconnected->shutdownRouter("bye")); }));
}

// Records the order in which the listeners hear of the end, and whether the router was still there.
struct OrderedListener : SRProxyShutdownListener {
  OrderedListener(std::vector<std::string>* heard, std::string name) : heard(heard), name(std::move(name)) {}
  void proxyShutdown(ServiceRouter_Proxy* client) override {
    heard->push_back(name + (client->isRouterAlive() ? " with router" : " without router"));
  }
  std::vector<std::string>* heard;
  std::string name;
};

using Shutdown = RouterTest;

TEST_F(Shutdown, ListenersHearItOnceInTheirOrderBeforeTheRouterIsLeft) {
  Client* client = connect();
  std::vector<std::string> heard;
  OrderedListener first(&heard, "first");
  OrderedListener second(&heard, "second");
  OrderedListener removed(&heard, "removed");
  for (OrderedListener* listener : {&first, &removed, &second}) client->addShutdownListener(listener);
  EXPECT_TRUE(client->removeShutdownListener(&removed));
  EXPECT_FALSE(client->removeShutdownListener(&removed));

  client->disconnect(&wait);
  EXPECT_THAT(heard, ElementsAre("first with router", "second with router"));
  ASSERT_TRUE(runUntil([&] { return !client->isRouterAlive(); }));
  EXPECT_EQ(router.heardFrom(Router::kFirstPlugin).back(), "RequestServiceRouterDisconnect");

  client->notifyShutdown();
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_FALSE(client->removeShutdownListener(&first));
}

TEST_F(Shutdown, AClientThatEndsUntoldSaysSoWhenAsked) {
  const auto end = [](bool told, bool asked) {
    ServiceRouter_Proxy::setReportAbnormalShutdown(asked);
    auto client = Ref<Client>::adopt(new Client);
    if (told) client->notifyShutdown();
    return stderrOf([&] { client.reset(); });
  };
  const std::string report = end(/*told=*/false, /*asked=*/true);
  EXPECT_THAT(report, testing::EndsWith(": Abnormal servicerouter proxy shutdown.\n"));
  EXPECT_EQ(std::ranges::count(report, '\n'), 1);
  EXPECT_EQ(end(/*told=*/true, /*asked=*/true), "");
  EXPECT_EQ(end(/*told=*/false, /*asked=*/false), "");
}

TEST(ProcessClientShutdown, TellsItsListenersAndIsNoAbnormalEnd) {
  inFreshProcess([] {
    Router router;
    ServiceRouter_Proxy* client = connectProcessClient(router);
    std::vector<std::string> heard;
    OrderedListener listener(&heard, "listener");
    client->addShutdownListener(&listener);
    ServiceRouter_Proxy::setReportAbnormalShutdown(true);
    EXPECT_EQ(stderrOf([] { ServiceRouter_Proxy::shutdown(/*wait_for_children=*/false); }), "");
    EXPECT_THAT(heard, ElementsAre("listener with router"));
    EXPECT_EQ(ServiceRouter_Proxy::instance(), nullptr);
  });
}

using ServiceConnectionWait = RouterTest;

TEST_F(ServiceConnectionWait, EndsAtOnceWhenItsConnectionIsDown) {
  connectProvider(&factory);
  Client* requester = newClient();
  Arguments arguments = {"program", "-connect_servicerouter", std::to_string(router.port())};
  requester->parseOptions(&arguments.argc, arguments.argv);

  // Made on the router's transport, it first has the client connect.
  const auto unused = Ref<RankEnd>::adopt(new RankEnd);
  const ServiceConnRetryHandler on_demand(unused.get(), kPatienceMs, requester);
  EXPECT_EQ(requester->getPluginId(), Router::kFirstPlugin + 1);

  const Outcome link = request(requester, "rank");
  ASSERT_TRUE(link.connected);
  const HostLog log;
  ServiceConnRetryHandler rt(link.end.get(), kPatienceMs, requester);
  rt.start();
  EXPECT_TRUE(rt.retryOp());
  EXPECT_THAT(log.texts("retryOp"), IsEmpty());
  link.end->disconnect();
  EXPECT_FALSE(rt.retryOp());
  rt.finish();
  EXPECT_THAT(log.texts("retryOp"), ElementsAre("bool ServiceConnRetryHandler::retryOp(): Connection down"));
}

}  // namespace
