#include "services/servicerouter_proxy/hosting/service_factory.h"

#include <gtest/gtest.h>

#include <optional>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/core/ref.h"
#include "shared/core/scope_guard.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "support/fresh_process.h"

namespace {

struct Service : STPSpecClass {
  int defaultLocalRN() override { return 2; }
  int defaultRemoteRN() override { return 1; }
};

struct Factory : ServiceFactory {
  using ServiceFactory::ServiceFactory;

  STPSpecClass* create(STPTransport*, int, int) override { return fails ? nullptr : new Service; }
  bool tryCreate() { return static_cast<bool>(Ref<STPSpecClass>::adopt(createService(nullptr, 2, 1))); }

  bool fails = false;
};

TEST(ServiceFactory, TheFirstLiveGlobalFactoryOfANameIsFound) {
  const auto find = [](const char* name) { return ServiceFactory::findByName(serviceFactoryList, name); };
  Factory local("a", Factory::kUnlimited, false);
  EXPECT_EQ(find("a"), nullptr);

  std::optional<Factory> first(std::in_place, "a", Factory::kUnlimited, true);
  Factory second("a", Factory::kUnlimited, true);
  EXPECT_EQ(ServiceFactory::registeredCount(serviceFactoryList), 2);
  EXPECT_EQ(find("a"), &*first);
  EXPECT_EQ(find("A"), nullptr);
  EXPECT_EQ(find(nullptr), nullptr);

  first.reset();
  EXPECT_EQ(find("a"), &second);
}

TEST(ServiceFactory, TheFirstMakesTheRouterClientAndLaterOnesShareIt) {
  inFreshProcess([] {
    ASSERT_EQ(ServiceRouter_Proxy::instance(), nullptr);
    const Factory first("first", Factory::kUnlimited, false);
    ServiceRouter_Proxy* const client = ServiceRouter_Proxy::instance();
    EXPECT_NE(client, nullptr);
    EXPECT_FALSE(client->getTransport());
    const Factory second("second", Factory::kUnlimited, true);
    EXPECT_EQ(ServiceRouter_Proxy::instance(), client);
  });
}

TEST(ServiceFactory, OnlyASuccessCountsAsCreated) {
  const ScopedValue none_yet(serviceCreated, false);
  Factory full("full", 0, false);
  Factory factory("open", 1, false);
  factory.fails = true;
  EXPECT_FALSE(full.tryCreate());
  EXPECT_FALSE(factory.tryCreate());
  EXPECT_FALSE(serviceCreated || factory.hasCreated());

  factory.fails = false;
  EXPECT_TRUE(factory.tryCreate());
  EXPECT_TRUE(serviceCreated && factory.hasCreated());
  EXPECT_FALSE(full.hasCreated());
}

}  // namespace
