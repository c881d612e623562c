#include "services/servicerouter_proxy/hosting/shared_object_connection.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <optional>
#include <string>

#include "libraries/echo.h"
#include "shared/startup/shared_library.h"
#include "support/fresh_process.h"
#include "support/stderr_of.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string pathOf(const std::filesystem::path& built) { return libraryPath(std::filesystem::absolute(built)); }

int liveServices() {
  void* library = twk_open_shared_library(pathOf(ECHO_FILE).c_str(), 0);
  return reinterpret_cast<int (*)()>(twk_resolve_shared_library_func(library, "liveServices"))();
}

struct User {
  bool connect(const std::string& library = pathOf(ECHO_FILE), const char* service = "echo") {
    return connection->connect(library.c_str(), service, end.get());
  }

  Ref<EchoEnd> end = Ref<EchoEnd>::adopt(new EchoEnd(/*is_service=*/false));
  std::optional<SharedObjectConnection> connection{std::in_place};
};

TEST(SharedObjectConnection, EachReachesAServiceOfItsOwnAndEndsIt) {
  User first, second;
  ASSERT_TRUE(first.connect());
  ASSERT_TRUE(second.connect(pathOf(std::filesystem::path(ECHO_FILE).replace_extension())));
  EXPECT_STREQ(first.end->peerName(), "service");
  EXPECT_EQ(liveServices(), 2);
  first.end->send(10);
  second.end->send(20);

  first.connection.reset();
  EXPECT_EQ(liveServices(), 1);
  EXPECT_EQ(first.end->getRefCount(), 1);

  // The endpoint outlives the service, whose cells have been freed.
  first.end->send(30);
  EXPECT_TRUE(first.end->error.failed());
  second.end->send(40);
  EXPECT_THAT(first.end->received, ElementsAre(11));
  EXPECT_THAT(second.end->received, ElementsAre(21, 41));
}

TEST(SharedObjectConnection, IsFoundByItsIdOnlyWhileItLives) {
  inFreshProcess([] {
    User connected, refused;
    EXPECT_TRUE(connected.connect());
    EXPECT_FALSE(refused.connect(pathOf(ECHO_FILE), "other"));
    EXPECT_EQ(findSharedObjectConnection(1), &*connected.connection);
    EXPECT_EQ(findSharedObjectConnection(2), &*refused.connection);
    connected.connection.reset();
    EXPECT_EQ(findSharedObjectConnection(1), nullptr);
    for (const int id : {0, 1, 2, 3}) sharedObjectWake(id);
  });
}

TEST(SharedObjectConnection, AWakeReadsForItsOwnConnectionOnly) {
  inFreshProcess([] {
    User first, second;
    ASSERT_TRUE(first.connect() && second.connect());
    first.end->send(EchoEnd::kAnswerQuietly);
    second.end->send(EchoEnd::kAnswerQuietly);
    EXPECT_THAT(second.end->received, ElementsAre());
    sharedObjectWake(2);
    EXPECT_THAT(first.end->received, ElementsAre());
    EXPECT_THAT(second.end->received, ElementsAre(100));
  });
}

TEST(SharedObjectConnection, AFailureSaysWhyAndLeavesOtherServicesAlone) {
  User bystander;
  ASSERT_TRUE(bystander.connect());

  const struct {
    std::string library;
    const char* service;
    testing::Matcher<std::string> complaint;
  } cases[] = {
      {pathOf(ECHO_FILE) + "_missing", "echo", ""},
      {pathOf(LACKS_initializeService_FILE), "echo", HasSubstr("Failed to get pointer to initialize function.\n")},
      {pathOf(LACKS_shutdownService_FILE), "echo", HasSubstr("Failed to get pointer to shutdownService function.\n")},
      {pathOf(LACKS_negotiate_FILE), "echo", HasSubstr("Failed to get pointer to negotiate function.\n")},
      {pathOf(LACKS_driveIdle_FILE), "echo", HasSubstr("Failed to get pointer to driveIdle function.\n")},
      // Its negotiation is taken in, and answered with 0.
      {pathOf(REFUSES_FILE), "echo", ""},
      {pathOf(ECHO_FILE), "other", HasSubstr("Unable to get handle to shared object transport.\n")},
      {pathOf(ECHO_FILE), nullptr, HasSubstr("Unable to get handle to shared object transport.\n")},
  };
  for (const auto& failure : cases) {
    User user;
    EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(user.connect(failure.library, failure.service)); }), failure.complaint);
    user.connection.reset();
    EXPECT_EQ(user.end->getRefCount(), 1);
    EXPECT_EQ(liveServices(), 1);
  }
  EXPECT_FALSE(SharedObjectConnection().connect(nullptr, "echo", bystander.end.get()));
}

}  // namespace
