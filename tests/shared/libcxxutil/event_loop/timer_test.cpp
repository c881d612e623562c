/*
 * Feeds a TimerList made-up tick counts, so that due order, late passes and the wrap of the count
 * are checked without waiting, then moves on to IdleNotifier and AlarmHandler. The fakes write
 * their calls into a shared log, which fireAt empties before its pass, so the result holds that
 * pass alone. The alarms use the process-wide notifier, so the case that deletes it runs in a
 * fresh process.
 */
#include <gmock/gmock.h>

#include <climits>

#include "fakes.h"
#include "shared/libcxxutil/event_loop/alarm_handler.h"
#include "shared/libcxxutil/event_loop/timer_list.h"
#include "support/fresh_process.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Timers : testing::Test {
  Calls fireAt(int now, bool nested = false) {
    calls.clear();
    list.fireDue(now, nested);
    return calls;
  }

  // Stands before the timers, which are built with its address.
  Calls calls;
  FakeTimer a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
  TimerList list;
};

TEST_F(Timers, FireInDueOrderAndEqualsInTheOrderOfAdding) {
  list.add(&c, 100, 0);
  list.add(&a, 100, 0);
  list.add(&b, 10, 50);
  // b is due at 50 + 10 = 60. An overdue timer gives a delay of 0, not a negative one.
  EXPECT_EQ(list.delayToNext(55, false), 5);
  EXPECT_THAT(fireAt(59), IsEmpty());
  EXPECT_EQ(list.delayToNext(100, false), 0);
  EXPECT_THAT(fireAt(100), ElementsAre("b", "c", "a"));
}

TEST_F(Timers, ALatePassFiresOnceAndTheIntervalCountsFromIt) {
  list.add(&a, 100, 0);
  // The ticks missed at 200 and 300 are not made up for: the next one is due at 350 + 100 = 450.
  EXPECT_THAT(fireAt(350), ElementsAre("a"));
  EXPECT_THAT(fireAt(449), IsEmpty());
  list.add(&b, 0, 450);
  EXPECT_THAT(fireAt(450), ElementsAre("a", "b"));
}

TEST_F(Timers, KeepTheirOrderAcrossTheWrapOfTheTickCount) {
  // This one is due past INT_MAX, at INT_MIN + 49. b fires late at INT_MAX, is due again at
  // INT_MIN + 39 and so still precedes it, which a plain comparison of due times would get wrong.
  list.add(&a, 100, INT_MAX - 50);
  list.add(&b, 40, INT_MAX - 50);
  EXPECT_EQ(list.delayToNext(INT_MAX - 50, false), 40);
  EXPECT_THAT(fireAt(INT_MAX), ElementsAre("b"));
  EXPECT_THAT(fireAt(INT_MIN + 49), ElementsAre("b", "a"));
}

TEST_F(Timers, ANestedPassLeavesOutThoseThatAskForIt) {
  a.nested = false;
  list.add(&a, 10, 0);
  // -1 means that no timer can fire: a is listed, but sits out nested passes.
  EXPECT_EQ(list.delayToNext(0, true), -1);
  list.add(&b, 30, 0);
  EXPECT_EQ(list.delayToNext(0, true), 30);
  EXPECT_THAT(fireAt(30, true), ElementsAre("b"));
  EXPECT_THAT(fireAt(30), ElementsAre("a"));
}

TEST_F(Timers, ACallbackCancelsOrPostponesOthersOfTheSamePass) {
  for (FakeTimer* timer : {&a, &b, &c}) list.add(timer, 10, 0);
  // All three are due at 10. Adding c anew makes it due at 20, so the running pass must skip it as
  // well as b.
  a.then = [&] {
    list.remove(&b);
    list.remove(&c);
    list.add(&c, 10, 10);
  };
  EXPECT_THAT(fireAt(10), ElementsAre("a"));
}

TEST_F(Timers, TheNotifierReportsResetsAndRemovesThem) {
  IdleNotifier loop;
  EXPECT_FALSE(loop.resetTimer(&a, 5));
  EXPECT_FALSE(loop.removeTimer(&a));
  EXPECT_EQ(loop.getTimerInterval(&a), -1);
  EXPECT_EQ(loop.nextTimerDelay(false), -1);
  EXPECT_EQ(a.getNotifier(), nullptr);

  loop.addTimer(&a, 9000000);
  // A second add does not replace the first: the count rises to 2 and the shorter interval is
  // reported. The reset below leaves one entry.
  loop.addTimer(&a, 3000000);
  EXPECT_EQ(a.getNotifier(), &loop);
  EXPECT_EQ(loop.getTimerInterval(&a), 3000000);
  EXPECT_EQ(loop.getListenerCount(), 2);
  loop.notifyTimers(false);
  EXPECT_THAT(calls, IsEmpty());

  EXPECT_TRUE(loop.resetTimer(&a, 0));
  EXPECT_EQ(loop.getListenerCount(), 1);
  loop.notifyTimers(false);
  EXPECT_THAT(calls, ElementsAre("a"));
}

struct FakeAlarm : AlarmHandler, Recorder {
  FakeAlarm(Calls* calls, const char* name) : AlarmHandler(0), Recorder(calls, name) {}
  ~FakeAlarm() override { note("deleted"); }

  void alarm() override {
    // Even a restart from inside the callback earns no second call; the alarm is still deleted
    // afterwards.
    restart();
    note("alarm");
  }
};

TEST(Alarm, FiresOnceAtTopLevelAndDeletesItself) {
  IdleNotifier& loop = *IdleNotifier::getGlobal();
  const int before = loop.getListenerCount();
  Calls calls;
  auto* restarted = new FakeAlarm(&calls, "restarted");
  new FakeAlarm(&calls, "plain");
  delete new FakeAlarm(&calls, "cancelled");
  // Moves this alarm behind the plain one, although it was created first.
  restarted->restart();

  loop.notifyTimers(true);
  EXPECT_THAT(calls, ElementsAre("cancelled.deleted"));
  loop.notifyTimers(false);
  EXPECT_THAT(calls,
              ElementsAre("cancelled.deleted", "plain.alarm", "plain.deleted", "restarted.alarm", "restarted.deleted"));
  EXPECT_EQ(loop.getListenerCount(), before);
}

TEST(Alarm, DoesNothingOnceTheGlobalNotifierHasGone) {
  inFreshProcess([] {
    Calls calls;
    auto* early = new FakeAlarm(&calls, "early");
    delete IdleNotifier::getGlobal();
    auto* late = new FakeAlarm(&calls, "late");
    // One alarm outlives the notifier and the other is created without one; both must accept a
    // restart and a delete.
    for (FakeAlarm* alarm : {early, late}) {
      alarm->restart();
      delete alarm;
    }
    EXPECT_THAT(calls, ElementsAre("early.deleted", "late.deleted"));
    EXPECT_EQ(IdleNotifier::getGlobal(), nullptr);
  });
}

}  // namespace
