#include "services/servicerouter_proxy/standalone/svc_event_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/libcxxutil/event_loop/idle_notifier.h"
#include "support/fresh_process.h"

namespace {

// Each hook that is called adds its letter.
std::string calls;
std::string takeCalls() { return std::exchange(calls, ""); }

template <char kLetter, bool kAgrees>
bool exitFunction() {
  calls += kLetter;
  return kAgrees;
}

template <char kLetter>
void function() {
  calls += kLetter;
}

struct Condition : ExitCondition {
  using ExitCondition::ExitCondition;
  bool okToExit() override { return ok; }
  bool exitNow() override { return now; }

  bool ok = false;
  bool now = false;
};

struct Action : LoopAction {
  explicit Action(std::function<void()> work, bool global = false) : LoopAction(global), work(std::move(work)) {}
  void act() override { work(); }

  std::function<void()> work;
};

struct Sleep : SleepTime {
  Sleep(int ms, bool current) : SleepTime(current), ms(ms) {}
  int milliseconds() override { return ms; }

  int ms;
};

TEST(ServiceLoop, ExitsWhenAllAgreeOrOneInsists) {
  Svc_EventLoop loop;
  EXPECT_TRUE(loop.shouldExit());

  Condition first, second;
  loop.addExitCondition(&first);
  loop.addExitCondition(&second);
  loop.addExitFunction(exitFunction<'a', true>);
  loop.addExitFunction(exitFunction<'b', false>);
  loop.addExitFunction(exitFunction<'c', true>);
  second.ok = true;
  EXPECT_FALSE(loop.shouldExit());
  second.now = true;
  EXPECT_TRUE(loop.shouldExit());
  EXPECT_EQ(takeCalls(), "");

  second.now = false;
  first.ok = true;
  EXPECT_FALSE(loop.shouldExit());
  EXPECT_EQ(takeCalls(), "ab");
  EXPECT_TRUE(loop.removeExitFunction(exitFunction<'b', false>));
  EXPECT_FALSE(loop.removeExitFunction(exitFunction<'b', false>));
  EXPECT_TRUE(loop.shouldExit());
  EXPECT_EQ(takeCalls(), "ac");
}

TEST(ServiceLoop, TakesTheRegisteredConditionsOnlyWhenItIsMade) {
  inFreshProcess([] {
    Svc_EventLoop earlier;
    static Condition registered(true);
    EXPECT_TRUE(earlier.shouldExit());
    EXPECT_FALSE(Svc_EventLoop().shouldExit());
  });
}

TEST(ServiceLoop, APassCallsItsHooksInOrderAndChangesCountFromTheNext) {
  struct : Idler {
    void idle(IdleNotifier*) override { calls += 'i'; }
    bool idlesInNestedLoops() override { return false; }
  } idler;
  Svc_EventLoop loop;
  loop.setSleepFunction([] { return 0; });
  std::optional<Action> global(std::in_place, function<'g'>, true);
  Action removed(function<'r'>), added(function<'a'>);
  Action changing([&] {
    if (loop.removeLoopAction(&removed)) loop.addLoopAction(&added);
  });
  loop.addLoopFunction(function<'f'>);
  loop.addLoopAction(&changing);
  loop.addLoopAction(&removed);

  IdleNotifier::getGlobal()->addIdler(&idler);
  EXPECT_TRUE(loop.iterate());
  IdleNotifier::getGlobal()->removeIdler(&idler);
  EXPECT_EQ(takeCalls(), "rfgi");

  registerLoopAction(&*global);
  global.reset();
  loop.iterate();
  EXPECT_EQ(takeCalls(), "af");
}

TEST(ServiceLoop, SleepsAsTheNearestSourceSays) {
  Svc_EventLoop loop;
  {
    std::optional<Sleep> replaced(std::in_place, 1, true);
    Sleep current(2, true);
    replaced.reset();
    EXPECT_EQ(loop.sleepTime(), 2);
  }
  EXPECT_EQ(loop.sleepTime(), 1000);

  Sleep current(3, true), own(5, false);
  loop.setSleepFunction([] { return 4; });
  EXPECT_EQ(loop.sleepTime(), 4);
  loop.setSleepTime(&own);
  EXPECT_EQ(loop.sleepTime(), 5);
}

TEST(ServiceLoop, CleansUpObjectsBeforeFunctions) {
  struct : CleanupObject {
    void cleanup() override { calls += 'o'; }
  } object;
  {
    Svc_EventLoop loop;
    loop.addCleanupFunction(function<'a'>);
    loop.addCleanupObject(&object);
    loop.addCleanupFunction(function<'b'>);
    EXPECT_EQ(calls, "");
  }
  EXPECT_EQ(takeCalls(), "oab");
}

TEST(ServiceLoop, AsksToLeaveOnceEachTimeThatItsConditionsComeToAgree) {
  // The client tells a listener of one request to leave, and then forgets it.
  struct : SRProxyShutdownListener {
    void proxyShutdown(ServiceRouter_Proxy*) override {
      calls += '!';
      listening = false;
    }
    bool listening = false;
  } listener;
  ServiceRouter_Proxy* client = ServiceRouter_Proxy::ensureInstance();

  const std::string answers = "nyyynyy";
  size_t pass = 0;
  Condition condition;
  Action script([&] {
    if (pass == answers.size()) {
      client->removeShutdownListener(&listener);
      return ServiceRouter_Proxy::shutdown(/*wait_for_children=*/false);
    }
    if (!std::exchange(listener.listening, true)) client->addShutdownListener(&listener);
    calls += answers[pass];
    condition.ok = answers[pass++] == 'y';
  });
  Svc_EventLoop loop;
  loop.setSleepFunction([] { return 0; });
  loop.addExitCondition(&condition);
  loop.addLoopAction(&script);
  EXPECT_TRUE(loop.run());
  EXPECT_EQ(takeCalls(), "ny!yyny!y");
}

}  // namespace
