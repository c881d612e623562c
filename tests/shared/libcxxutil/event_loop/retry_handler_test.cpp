/*
 * Checks when a retry handler allows another attempt: its own time limit, a process-wide time to
 * die and the installed conditions can each refuse. The handler under test does nothing between
 * attempts, so pauses come only from the tests themselves. Conditions note when they are asked and
 * when they are deleted, which shows both the order of the questions and who owns them.
 */
#include "shared/libcxxutil/event_loop/retry_handler.h"

#include <gmock/gmock.h>

#include <chrono>
#include <climits>
#include <memory>
#include <thread>

#include "fakes.h"
#include "shared/core/scope_guard.h"
#include "support/host_log.h"
#include "support/stderr_of.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

struct Handler : RetryHandler {
  using RetryHandler::RetryHandler;
  void waitStep() override {}
};

struct FakeCondition : RetryCondition, Recorder {
  using Recorder::Recorder;
  // Noting is still possible here, because the recorder base is destroyed after this body.
  ~FakeCondition() override { note("deleted"); }

  bool allowRetry() override {
    note();
    return allows;
  }

  bool allows = true;
};

TEST(RetryHandler, DecodesItsLimit) {
  EXPECT_EQ(Handler().getLimit(), -1);
  // Up to 1000000 the number counts steps of 15000 ms, capped at INT_MAX: 143165 steps give
  // 2147475000, and one more would overflow. Above that, the excess over 1000000 is the limit in
  // milliseconds, so 1010000 means 10000. -1 counts as one step, while 0 and -7 give 0.
  const int cases[][2] = {
      {-1, 15000},      {1, 15000}, {2, 30000}, {143165, 2147475000}, {1000000, INT_MAX}, {1000001, 1},
      {1010000, 10000}, {0, 0},     {-7, 0}};
  for (const auto& [n, ms] : cases) EXPECT_EQ(Handler(n).getLimit(), ms) << n;
}

TEST(RetryHandler, GivesUpWhenItsLimitHasPassedSinceTheStart) {
  Handler handler(1);
  handler.setLimit(INT_MAX);
  handler.start();
  EXPECT_TRUE(handler.retryOp());
  std::this_thread::sleep_for(60ms);
  // The limit is changed after the start and measured from it, so the 60 ms already spent exceed
  // it at once.
  handler.setLimit(20);
  const HostLog log;
  EXPECT_FALSE(handler.retryOp());
  EXPECT_THAT(log.texts("retryOp"), ElementsAre("bool RetryHandler::retryOp(): Time limit exceeded"));

  // A machine that stalls here fails one attempt, not the test.
  do handler.restart();
  while (!handler.retryOp());
}

TEST(RetryHandler, TheTimeToDieStopsOnlyHandlersWithALimit) {
  // The time to die is shared by all handlers, so it must be switched off again even if the test
  // returns early.
  const ScopeGuard switch_off([] { RetryHandler::setTimeToDie(-1); });
  // A limit of 1000 means 15000000 ms, so this handler's own limit cannot be what refuses the
  // attempt below.
  Handler limited(1000), unlimited;
  limited.start();
  RetryHandler::setTimeToDie(INT_MAX);
  EXPECT_FALSE(RetryHandler::isTimeToDie());
  EXPECT_TRUE(limited.retryOp());

  RetryHandler::setTimeToDie(0);
  std::this_thread::sleep_for(40ms);
  const HostLog log;
  EXPECT_TRUE(RetryHandler::isTimeToDie());
  EXPECT_FALSE(limited.retryOp());
  // A handler without a limit goes on regardless and adds nothing to the log.
  EXPECT_TRUE(unlimited.retryOp());
  EXPECT_THAT(log.texts("retryOp"), ElementsAre("static bool RetryHandler::isTimeToDie(): Time limit expired",
                                                "bool RetryHandler::retryOp(): Time to die limit exceeded"));

  RetryHandler::setTimeToDie(-1);
  EXPECT_TRUE(limited.retryOp());
}

TEST(RetryHandler, AsksTheNewestConditionFirstAndStopsAtAVeto) {
  Calls calls;
  FakeCondition older(&calls, "older"), newer(&calls, "newer");
  Handler handler;
  EXPECT_TRUE(handler.installCondition(&older));
  EXPECT_TRUE(handler.installCondition(&newer));
  EXPECT_TRUE(handler.retryOp());
  newer.allows = false;
  EXPECT_FALSE(handler.retryOp());
  // The first attempt asks both conditions. In the second the newer one refuses, so the older one
  // is not asked.
  EXPECT_THAT(calls, ElementsAre("newer", "older", "newer"));

  EXPECT_TRUE(handler.uninstallCondition(&newer));
  EXPECT_FALSE(handler.uninstallCondition(&newer));
  EXPECT_TRUE(handler.retryOp());
  // A handler destroyed with a condition still installed prints a warning, so the last one is
  // taken out first.
  handler.uninstallCondition(&older);
}

TEST(RetryHandler, WarnsOfMisuseAndDeletesOnlyWhatItOwns) {
  Calls calls;
  FakeCondition lent(&calls, "lent");
  auto* owned = new FakeCondition(&calls, "owned");
  auto handler = std::make_unique<Handler>();
  EXPECT_TRUE(handler->installCondition(&lent));
  EXPECT_TRUE(handler->installOwnedCondition(owned));

  // The refused call must not take ownership either, or the handler would later delete a condition
  // that lives on the stack.
  EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(handler->installOwnedCondition(&lent)); }),
              HasSubstr("Attempting to install a RetryCondition that is already installed.\n"));
  // Uninstalling does not end ownership: the condition cannot be installed as owned again, and the
  // handler still deletes it.
  handler->uninstallCondition(owned);
  EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(handler->installOwnedCondition(owned)); }),
              HasSubstr("already installed into the owned list.\n"));
  EXPECT_THAT(stderrOf([&] { handler.reset(); }),
              HasSubstr("Deleting RetryHandler, but it still has 1 RetryConditions installed on it.\n"));
  // At this point the lent condition still exists; its own note comes only when it leaves scope.
  EXPECT_THAT(calls, ElementsAre("owned.deleted"));
}

}  // namespace
