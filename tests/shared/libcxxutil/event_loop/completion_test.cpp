/*
 * Checks how the event loop matches completion signals to registered listeners, and when it
 * reports them. The fixture registers three listeners with handles 1 to 3. A queued routine runs
 * while the loop waits and signals a handle with ten times its value; the loop stores that result
 * in the listener and may call completed() at once, later or not at all, depending on which wait
 * or dispatch is in use.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <string>

#include "fakes.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct FakeCompletion : CompletionListener, Recorder {
  FakeCompletion(Calls* calls, const char* name, uint64_t handle) : Recorder(calls, name), handle(handle) {}

  uint64_t getHandle() override { return handle; }
  // The note holds the stored result, so "b.20" also proves that setResult() ran before
  // completed().
  void completed() override { note(std::to_string(result)); }
  void setResult(uint64_t value) override { result = value; }
  bool isReady() override { return ready; }
  uint64_t getRequestId() override { return handle - 1; }

  uint64_t handle;
  uint64_t result = 0;
  bool ready = true;
  IdleNotifier* loop = nullptr;
};

struct Completions : testing::Test {
  Completions() {
    for (FakeCompletion* listener : {&a, &b, &c}) {
      listener->loop = &loop;
      loop.addCompletionListener(listener);
    }
  }

  // Queues a completion routine that reports ten times the listener's handle.
  static void finishLater(FakeCompletion& listener) {
    // The routine captures nothing, so the listener travels as the integer argument and supplies
    // the loop. The listener must therefore outlive the queued call.
    const auto routine = [](uintptr_t argument) {
      const auto* finished = reinterpret_cast<FakeCompletion*>(argument);
      finished->loop->signalCompletion(finished->handle, finished->handle * 10);
    };
    platform::queueProcedureCall(routine, reinterpret_cast<uintptr_t>(&listener));
  }

  Calls calls;
  FakeCompletion a{&calls, "a", 1}, b{&calls, "b", 2}, c{&calls, "c", 3};
  // Declared last, so it is destroyed before the listeners it points to.
  IdleNotifier loop;
};

TEST_F(Completions, AreFoundByRequestId) {
  EXPECT_EQ(loop.findCompletionHandle(2), 3u);
  // The first listener has request id 0, yet looking up 0 finds nothing; 0 is also the answer for
  // an id that is not registered.
  EXPECT_EQ(loop.findCompletionHandle(0), 0u);
  EXPECT_TRUE(loop.removeCompletionListener(&c));
  EXPECT_EQ(loop.findCompletionHandle(2), 0u);
}

TEST_F(Completions, EndTheWaitOfAPassAndAreDispatchedOnceReady) {
  // The result is stored even while the listener is not ready; only the call to completed() is
  // held back.
  b.ready = false;
  finishLater(b);
  while (b.result == 0) loop.notifySocketActivity(-1, true, true);
  EXPECT_FALSE(loop.dispatchObjects());

  b.ready = true;
  // No new signal comes, so the pass must end because of the one held back. It also reports it,
  // which leaves dispatchObjects() nothing to do.
  loop.notifySocketActivity(-1, true, true);
  EXPECT_FALSE(loop.dispatchObjects());
  EXPECT_THAT(calls, ElementsAre("b.20"));
}

TEST_F(Completions, WaitingForOneCompletesThoseBeforeItButNotItself) {
  // The third listener is queued ahead of the second, yet waiting for the second reports only the
  // first, which was registered ahead of it. The awaited one gets its result without a completed()
  // call.
  for (FakeCompletion* listener : {&a, &c, &b}) finishLater(*listener);
  loop.waitForCompletion(&b);
  EXPECT_EQ(b.result, 20u);
  EXPECT_THAT(calls, ElementsAre("a.10"));
  loop.dispatchObjects();
  EXPECT_THAT(calls, ElementsAre("a.10", "c.30"));
}

TEST_F(Completions, WaitAndCompleteServesNoOther) {
  finishLater(a);
  finishLater(b);
  loop.waitAndComplete(&b);
  EXPECT_THAT(calls, ElementsAre("b.20"));
  loop.dispatchObjects();
  EXPECT_THAT(calls, ElementsAre("b.20", "a.10"));
}

TEST_F(Completions, NoWaitOutlastsTheSignalOrTheRegistration) {
  // The signal comes before the wait, which must then return at once and use it up, so nothing is
  // left to dispatch.
  loop.signalCompletion(3, 5);
  loop.waitForCompletion(&c);
  loop.waitForCompletion(nullptr);
  loop.waitAndComplete(nullptr);
  EXPECT_FALSE(loop.dispatchObjects());
  EXPECT_THAT(calls, IsEmpty());

  // No signal for b is ever queued, so only its removal by this handler can end the wait.
  a.then = [&] { loop.removeCompletionListener(&b); };
  finishLater(a);
  loop.waitForCompletion(&b);
  loop.waitAndComplete(&b);
  EXPECT_THAT(calls, ElementsAre("a.10"));
}

}  // namespace
