/*
 * Checks how the loop waits on event handles and reports them to their listeners. A signal found
 * by one pass is normally reported by the next, so most tests run passes in pairs and compare the
 * combined calls. Two switches are turned off in turn to pin down the behaviour without them, and
 * the last test goes past the number of handles that one wait accepts.
 */
#include <gmock/gmock.h>

#include <deque>

#include "fakes.h"
#include "shared/core/scope_guard.h"
#include "shared/switches/gen_switch.h"
#include "support/stderr_of.h"
#include "support/system.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct FakeObject : ObjectListener, Recorder {
  // The handle is set in the body because the event is a member, which does not exist yet while
  // the bases are built.
  FakeObject(Calls* calls, const char* name) : Recorder(calls, name) { handle_ = event.handle(); }

  bool isActive() override { return active; }
  void signalled() override { note(); }

  TestEvent event;
  bool active = true;
};

// The returned guard turns the switch on again when it is destroyed, so dropping the result would
// undo the change at once.
[[nodiscard]] auto switchOff(const char* name) {
  gen_switch_register_section();
  GSwitch* found = gen_switch_find(name);
  gen_switch_set(found, false);
  return ScopeGuard([found] { gen_switch_set(found, true); });
}

struct Objects : testing::Test {
  Calls passes(int count, int ms) {
    calls.clear();
    for (int i = 0; i < count; ++i) loop.notifySocketActivity(ms, true, true);
    return calls;
  }

  Calls calls;
  FakeObject a{&calls, "a"}, b{&calls, "b"};
  FakeSocketListener listener{&calls, "listener"};
  IdleNotifier loop;
};

TEST_F(Objects, AnActiveHandleEndsTheWaitAndTheNextPassReportsIt) {
  loop.addObjectListener(&a);
  loop.addObjectListener(&b);
  EXPECT_THAT(passes(2, 0), IsEmpty());

  // This listener is signalled but inactive, so the endless wait must be ended by the other one,
  // and only that one is reported.
  a.active = false;
  a.event.set();
  b.event.set();
  // Without this reset the event would stay signalled and the two passes below would not be quiet.
  b.then = [&] { b.event.reset(); };
  EXPECT_THAT(passes(2, -1), ElementsAre("b"));
  EXPECT_THAT(passes(2, 0), IsEmpty());
}

TEST_F(Objects, RemovalTakesEveryEntryAndTheSignalThatWaits) {
  loop.addObjectListener(&a);
  // Registered twice on purpose: a single removal must take both entries, so the second removal
  // finds nothing.
  loop.addObjectListener(&a);
  a.event.set();
  // This pass notices the signal but does not report it yet; the removal must discard it.
  passes(1, -1);
  EXPECT_TRUE(loop.removeObjectListener(&a));
  EXPECT_FALSE(loop.removeObjectListener(&a));
  EXPECT_THAT(passes(2, 0), IsEmpty());
}

TEST_F(Objects, AHandleThatStaysSignalledEndsAPassEarlyOnlyWithoutItsSwitch) {
  loop.addObjectListener(&a);
  a.event.set();
  loop.addSocketListener(&listener);
  listener.read = true;
  // The event is never reset. Both passes still serve the socket listener, while the object is
  // reported once.
  EXPECT_THAT(passes(2, -1), ElementsAre("listener.read", "a", "listener.read"));

  const auto restore = switchOff("FixSocketActivityStarvation");
  // Now the balance is reversed: the object is reported twice in two passes and the socket
  // listener only once.
  EXPECT_THAT(passes(2, -1), ElementsAre("a", "listener.read", "a"));
}

TEST_F(Objects, WithoutItsSwitchTheLastHandleCountsAsWindowInput) {
  // Static, so that the handler needs no capture; set to 0 each time because the value outlives a
  // run.
  static int inputs;
  inputs = 0;
  const auto restore = switchOff("FixNotifySocketActivityObjectSignal");
  loop.setMessageHandler([](platform::Window) { ++inputs; });
  loop.addObjectListener(&a);
  a.event.set();
  EXPECT_THAT(passes(2, -1), IsEmpty());
  EXPECT_EQ(inputs, 2);
}

TEST_F(Objects, TooManyFailTheWaitButNotThePass) {
  std::deque<FakeObject> objects;
  // A deque keeps its elements in place as it grows, so the registered pointers stay valid.
  for (int i = 0; i < 63; ++i) loop.addObjectListener(&objects.emplace_back(&calls, "object"));
  EXPECT_EQ(stderrOf([&] { passes(1, 0); }), "");

  // This is the 64th handle. The wait now fails and says so on stderr, but the socket listener
  // must still be served.
  loop.addObjectListener(&a);
  loop.addSocketListener(&listener);
  listener.read = true;
  EXPECT_THAT(stderrOf([&] { passes(1, 0); }), testing::ContainsRegex("^Wait failed: \\w"));
  EXPECT_THAT(calls, ElementsAre("listener.read"));
}

}  // namespace
