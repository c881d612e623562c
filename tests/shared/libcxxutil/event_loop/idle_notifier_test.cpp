/*
 * Covers the loop's lifetime as a global object, its idle passes, and the retry handler that runs
 * the loop between attempts. Idlers and timers may refuse to run in nested loops, and the tests
 * mix willing and unwilling ones to see which are called. Handlers also change the registrations
 * while a pass is running, because the loop must tolerate that.
 */
#include "shared/libcxxutil/event_loop/idle_notifier.h"

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

#include "fakes.h"
#include "shared/libcxxutil/event_loop/idle_notifier_retry_handler.h"
#include "support/fresh_process.h"

namespace {

using testing::ElementsAre;

struct FakeIdler final : Idler, Recorder {
  using Recorder::Recorder;

  void idle(IdleNotifier*) override { note(); }
  bool idlesInNestedLoops() override { return nested; }

  bool nested = true;
};

// They are called in the order of their addresses, which is that of the result.
std::vector<FakeIdler> makeIdlers(Calls* calls, int count) {
  std::vector<FakeIdler> idlers;
  // Growing the vector may move the idlers, so their addresses may be registered only once the
  // vector is complete.
  for (int i = 0; i < count; ++i) idlers.emplace_back(calls, std::to_string(i));
  return idlers;
}

TEST(GlobalNotifier, IsNotMadeAgainOnceDestroyed) {
  // Destroying the global loop is final for the process, so it must not happen in one that other
  // tests share.
  inFreshProcess([] {
    IdleNotifier* global = IdleNotifier::getGlobal();
    ASSERT_NE(global, nullptr);
    { const IdleNotifier other; }
    EXPECT_EQ(IdleNotifier::getGlobal(), global);
    delete global;
    EXPECT_EQ(IdleNotifier::getGlobal(), nullptr);
  });
}

TEST(GlobalNotifierDeathTest, ASecondIsRefused) {
  ASSERT_NE(IdleNotifier::getGlobal(), nullptr);
  // Passing true asks for the global role, which is already taken after the call above.
  EXPECT_EXIT(IdleNotifier second(true), testing::ExitedWithCode(1), "globalNotifier == 0");
}

TEST(IdlePass, SkipsRemovedIdlersAndLeavesNewOnesForTheNext) {
  Calls calls;
  std::vector<FakeIdler> idlers = makeIdlers(&calls, 3);
  IdleNotifier loop;
  loop.addIdler(&idlers[1]);
  loop.addIdler(&idlers[0]);
  // Registering the same idler again must not make it run twice in a pass. It has the lowest
  // address, so it runs first and can remove the second idler before its turn.
  loop.addIdler(&idlers[0]);
  idlers[0].then = [&] {
    loop.removeIdler(&idlers[1]);
    loop.addIdler(&idlers[2]);
  };

  loop.notifyIdle(false);
  EXPECT_THAT(calls, ElementsAre("0"));
  loop.notifyIdle(false);
  EXPECT_THAT(calls, ElementsAre("0", "0", "2"));
}

TEST(IdlePass, ServesAnyNumberAndWhenNestedOnlyTheWilling) {
  for (const int count : {15, 16, 40}) {
    Calls calls;
    std::vector<FakeIdler> idlers = makeIdlers(&calls, count);
    IdleNotifier loop;
    for (FakeIdler& idler : idlers) {
      // Only the last idler accepts nested loops. With 15 idlers the nested pass calls just "14",
      // and the ordinary pass then calls all 15, which makes 16 notes.
      idler.nested = &idler == &idlers.back();
      loop.addIdler(&idler);
    }
    loop.notifyIdle(true);
    EXPECT_THAT(calls, ElementsAre(std::to_string(count - 1)));
    loop.notifyIdle(false);
    EXPECT_THAT(calls, testing::SizeIs(1 + count));
  }
}

TEST(LoopRetryHandler, AStepRunsIdlersThenNestedTimersThenSockets) {
  Calls calls;
  FakeIdler idler(&calls, "idler");
  FakeTimer timer(&calls, "timer"), top_level(&calls, "top level");
  FakeSocketListener listener(&calls, "listener");
  // The expected calls show that a step runs an idler even if it refuses nested loops, but not
  // such a timer.
  idler.nested = top_level.nested = false;
  listener.read = true;
  IdleNotifier loop;
  loop.addSocketListener(&listener);
  loop.addTimer(&top_level, 0);
  loop.addTimer(&timer, 0);
  loop.addIdler(&idler);

  IdleNotifierRetryHandler handler(2, 0, &loop);
  // The loop is taken out of the handler in the middle of the first step. That step must still go
  // on to timers and sockets, while the second finds no loop and adds no calls.
  idler.then = [&] { EXPECT_TRUE(handler.removeNotifier(&loop)); };
  handler.waitStep();
  handler.waitStep();
  EXPECT_THAT(calls, ElementsAre("idler", "timer", "listener.read"));
  EXPECT_FALSE(handler.removeNotifier(&loop));
  EXPECT_EQ(handler.getLimit(), 30000);
}

TEST(LoopRetryHandler, SleepsWhenItHasNoLoop) {
  IdleNotifierRetryHandler handler(0, nullptr);
  handler.setWaitMs(60);
  const auto start = std::chrono::steady_clock::now();
  handler.waitStep();
  // The bound is below the 60 ms that were set, so a sleep that ends slightly early still passes.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
}

}  // namespace
