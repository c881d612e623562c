#pragma once

#include <gmock/gmock.h>

#include "router/router.h"
#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "services/servicerouter_proxy/hosting/service_factory.h"
#include "shared/libcxxutil/event_loop/idle_notifier.h"
#include "shared/stp_transport/marshalling/call.h"
#include "shared/stp_transport/marshalling/text_body.h"
#include "shared/stp_transport/messages/text_writer.h"
#include "support/loopback.h"
#include "support/stp_pairs.h"
#include "support/taken.h"

using sim::router::Body;
using sim::router::Request;
using sim::router::Router;

// Waits by running the event loop, so that every client of the test is served.
struct LoopWait : RetryHandler {
  LoopWait() { setLimit(kPatienceMs); }
  void waitStep() override { IdleNotifier::getGlobal()->iterateInWait(5); }
};

// Either end of an interface that has one request of FlashDriver.
class RankEnd : public STPSpecClass {
 public:
  static constexpr int32_t kRank = 77;

  RankEnd() : STPSpecClass({"Rank", "either", "1", 0, {}, kTable, kTable}) {}

  std::optional<int32_t> askRank(RetryHandler* rt) {
    int32_t rank = 0;
    STPError error;
    STPCall(this, 0, rt, &error).exchange<TextBody>(STPFlag::kWantsReply, out("rank", &rank));
    return error.failed() ? std::nullopt : std::optional(rank);
  }

  std::function<void()> before_answering = [] {};

 private:
  static constexpr STPMessageTableEntry kTable[] = {{"get_detect_rank", "", 0, STPRowFlag::kExpectsReply}};

  int defaultLocalRN() override { return 1; }
  int defaultRemoteRN() override { return 2; }
  void handleAsciiMessage(STPReceivedMessage*, STPMessage* reply, int) override {
    before_answering();
    stp_ascii_put_u32(reply, "rank", kRank);
  }
};

struct RankFactory : ServiceFactory {
  explicit RankFactory(const char* name, int32_t limit = kUnlimited, bool global = false)
      : ServiceFactory(name, limit, global) {}
  // Registered with `client` alone.
  RankFactory(ServiceRouter_Proxy* client, const char* name) : ServiceFactory(client, name, kUnlimited) {}

  STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) override {
    latest = Ref<RankEnd>::adopt(new RankEnd);
    latest->setTransport(transport, local_rn, remote_rn, 0);
    return latest->ref();
  }
  void connectionReady(STPSpecClass*) override { ++ready; }

  Ref<RankEnd> latest;
  int ready = 0;
};

struct DeathCounter : ConnectionDiedListener {
  void connectionDied(STPSpecClass*) override { ++deaths; }
  int deaths = 0;
};

enum class Route { kRouter, kDirect };

class RouterTest : public testing::Test {
 protected:
  using Client = ServiceRouter_Proxy;

  struct Outcome {
    Ref<RankEnd> end = Ref<RankEnd>::adopt(new RankEnd);
    bool connected = false;
    bool found = false;
    bool accepted = false;
    std::optional<std::string> error;
  };

  // Whatever has happened, nothing but the test may still hold a client, and nothing stays in the event loop.
  void TearDown() override {
    router.die();
    for (Ref<Client>& client : clients) {
      while (STPSpecClass* left = anyConnectionOf(client.get())) {
        client->removePendingConnection(left);
        client->removeConnection(left);
      }
      EXPECT_EQ(client->getRefCount(), 1);
    }
    clients.clear();
    EXPECT_EQ(IdleNotifier::getGlobal()->getListenerCount(), listeners_before_);
    EXPECT_FALSE(STPTransport::isNested());
  }

  Client* newClient() { return clients.emplace_back(Ref<Client>::adopt(new Client)).get(); }

  Client* connect(Client* client = nullptr, bool persistent = true) {
    if (!client) client = newClient();
    EXPECT_TRUE(client->connectToRouter(persistent, "127.0.0.1", router.port(), &wait));
    return client;
  }

  Client* connectProvider(ServiceFactory* offered) {
    Client* provider = connect();
    EXPECT_TRUE(provider->registerServiceFactory(offered, &wait));
    settle(provider);
    return provider;
  }

  Outcome request(Client* client, const char* service, Route route = Route::kRouter) {
    Outcome outcome;
    char* error = nullptr;
    outcome.connected =
        client->requestServiceConnection(service, outcome.end.get(), &outcome.found, &outcome.accepted, &wait, nullptr,
                                         false, false, false, route == Route::kDirect, &error);
    outcome.error = taken(error);
    return outcome;
  }

  // After a round trip, each side has handled all that the other had sent.
  void settle(Client* client) { EXPECT_GE(client->numPersistentServices(nullptr, &wait), 0); }

  std::vector<std::string> heardFrom(Client* client) {
    settle(client);
    std::vector<std::string> lines = router.heardFrom(client->getPluginId());
    std::erase(lines, "NumPersistentServices");
    return lines;
  }

  void tell(Client* client, const std::string& event, const Body& body = {}) {
    router.send(client->getPluginId(), event, body);
    settle(client);
  }

  [[nodiscard]] bool runUntil(const std::function<bool()>& done) {
    return repeatUntil(done, [this] { wait.waitStep(); });
  }

  Router router;
  LoopWait wait;
  RankFactory factory{"rank"};
  std::vector<Ref<Client>> clients;

 private:
  static STPSpecClass* anyConnectionOf(Client* client) {
    for (int peer = Client::kNoPlugin; peer < 100; ++peer) {
      if (STPSpecClass* connection = client->findConnectionByPluginId(peer)) return connection;
    }
    return nullptr;
  }

  int listeners_before_ = IdleNotifier::getGlobal()->getListenerCount();
};

// For what must hold of a service connection whichever way it runs.
class RouteTest : public RouterTest, public testing::WithParamInterface<Route> {};

inline std::string nameOfRoute(const testing::TestParamInfo<Route>& info) {
  return info.param == Route::kDirect ? "Direct" : "ThroughRouter";
}
