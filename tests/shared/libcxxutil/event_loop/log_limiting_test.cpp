/*
 * Checks that log output is limited when calls come too fast, that the limiters' counts are
 * reported, and that log scopes are balanced. A limiter takes a window in milliseconds and a
 * number of calls; it refuses calls once a window is full and allows them again after a quieter
 * one. HostLog captures the records and counters that result. Tests whose expectations depend on
 * limiter ids or on which limiters exist run in a fresh process.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shared/libcxxutil/event_loop/idle_notifier.h"
#include "shared/libcxxutil/event_loop/log_block.h"
#include "shared/libcxxutil/event_loop/log_spam_limiter.h"
#include "shared/libcxxutil/event_loop/log_stats.h"
#include "support/fresh_process.h"
#include "support/host_log.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Pair;

// Long enough that no window of this length ends during a test, so only the number of calls
// matters.
constexpr uint32_t kHourMs = 3600000;

// Returns only if the limiter can fill a window, so it must not be used with a limit of 0. The
// refused call that ends the loop counts as blocked.
void spinUntilBlocked(LogSpamLimiter& limiter) {
  while (limiter.allow()) continue;
}

TEST(LogSpamLimiter, TheFirstCallsOpenAWindowAndAFullWindowSwitchesOff) {
  inFreshProcess([] {
    const HostLog log;
    LogSpamLimiter first("first", "", kHourMs, 100), second("second", "", kHourMs, 1);
    // With a limit of 100, the first 100 calls only lead up to the window, and the next 100 fill
    // it: calls 1 to 199 pass and call 200 is refused.
    for (int call = 1; call <= 500; ++call) ASSERT_EQ(first.allow(), call < 200) << call;
    spinUntilBlocked(second);
    EXPECT_THAT(log.texts("LogSpam"), ElementsAre("1: first, logging disabled", "2: second, logging disabled"));
  });
}

TEST(LogSpamLimiter, ALimitOfNoCallsNeverSwitchesOff) {
  LogSpamLimiter limiter("unlimited", "", kHourMs, 0);
  for (int call = 0; call < 500; ++call) ASSERT_TRUE(limiter.allow()) << call;
}

TEST(LogSpamLimiter, SlowCallsAreNeverBlocked) {
  // The window lasts 1 ms and the pauses 40 ms, so even a limit of one call is not reached.
  LogSpamLimiter limiter("slow", "", 1, 1);
  for (int call = 0; call < 3; ++call) {
    EXPECT_TRUE(limiter.allow());
    std::this_thread::sleep_for(40ms);
  }
}

TEST(LogSpamLimiter, AQuietWindowSwitchesOnAgainWhateverOtherLimitersDo) {
  const HostLog log;
  LogSpamLimiter limiter("quiet", "", 20, 5), other("other", "", kHourMs, UINT32_MAX);
  spinUntilBlocked(limiter);
  std::this_thread::sleep_for(80ms);
  // These calls reach a different limiter, so they must not switch this one on; the log has to
  // hold no "enabled" record until its own next call.
  for (int call = 0; call < 500; ++call) EXPECT_TRUE(other.allow());

  EXPECT_TRUE(limiter.allow());
  const std::vector<std::string> records = log.texts("LogSpam");
  ASSERT_EQ(records.size(), 2u);
  // The id depends on how many limiters the process made before, so it is taken from the first
  // record.
  const std::string id = records[0].substr(0, records[0].find(':'));
  // The one blocked call is the one that ended spinUntilBlocked().
  EXPECT_EQ(records[1], id + ": quiet, logging enabled, 1 calls blocked");
}

// The report starts the count again, so calls that came before it do not keep logging off.
TEST(LogSpamLimiter, AReportLetsALimiterThatIsOffComeBackAtTheWindowsEnd) {
  LogSpamLimiter limiter("reported", "", 200, 5);
  spinUntilBlocked(limiter);
  // Ten refused calls are twice the limit, enough to make this window count as busy if the report
  // did not clear them.
  for (int call = 0; call < 10; ++call) ASSERT_FALSE(limiter.allow());
  limiter.reportCalls();
  std::this_thread::sleep_for(250ms);
  EXPECT_TRUE(limiter.allow());
}

TEST(LogSpamLimiter, AFloodWhileOffDoesNotKeepItOff) {
  LogSpamLimiter limiter("flooded", "", 20, 5);
  const auto flood = [&] {
    // Each allowed call starts the run again, so the flood ends only when logging has stayed off
    // for 50 calls.
    int blocked_in_a_row = 0;
    while (blocked_in_a_row < 50) blocked_in_a_row = limiter.allow() ? 0 : blocked_in_a_row + 1;
  };
  flood();
  std::this_thread::sleep_for(80ms);
  EXPECT_TRUE(limiter.allow());

  // Nor when the calls only slow down, to fewer than five in a window.
  flood();
  bool allowed = false;
  for (int call = 0; call < 20 && !allowed; ++call) {
    // Calls 10 ms apart put about two in a 20 ms window, below the limit of five.
    std::this_thread::sleep_for(10ms);
    allowed = limiter.allow();
  }
  EXPECT_TRUE(allowed);
}

TEST(LogStats, ReportsTheLivingLimitersEverySecondAndCountsAnew) {
  inFreshProcess([] {
    TWKLogStatsTimerListener& stats = TWKLogStatsTimerListener::instance();
    EXPECT_EQ(IdleNotifier::getGlobal()->getTimerInterval(&stats), 1000);

    const HostLog log;
    LogSpamLimiter kept("kept", "Stats__kept", kHourMs, 100);
    auto gone = std::make_unique<LogSpamLimiter>("gone", "Stats__gone", kHourMs, 100);
    for (int call = 0; call < 3; ++call) EXPECT_TRUE(kept.allow());
    // The report is triggered by hand, so the test need not wait for the timer.
    stats.timerExpired(0);
    gone.reset();
    stats.timerExpired(0);
    // The first report lists both limiters, including the unused one with 0. The second lists only
    // the survivor, whose count has gone back from 3 to 0.
    EXPECT_THAT(log.counters(), ElementsAre(Pair("Stats__kept", 3), Pair("Stats__gone", 0), Pair("Stats__kept", 0)));
  });
}

TEST(LogStats, CountEveryCallOfASpellWithLoggingOff) {
  const HostLog log;
  LogSpamLimiter limiter("spinning", "Stats__spinning", 20, 5);
  // Blocked for five windows and more; a stall that lets it switch on again starts over.
  int64_t blocked_calls = 0;
  for (bool stayed_off = false; !stayed_off;) {
    spinUntilBlocked(limiter);
    stayed_off = true;
    blocked_calls = 0;
    // 120 ms is six windows of 20 ms. If a call is allowed in between, the attempt is dropped and
    // its count reset.
    for (const auto end = std::chrono::steady_clock::now() + 120ms;
         stayed_off && std::chrono::steady_clock::now() < end; ++blocked_calls) {
      stayed_off = !limiter.allow();
    }
  }
  limiter.reportCalls();
  // The refused call that ended spinUntilBlocked() is not in blocked_calls, so the report must
  // hold just the refusals after it.
  EXPECT_THAT(log.counters(), ElementsAre(Pair("Stats__spinning", blocked_calls)));
}

TEST(LogBlock, LeavesOnlyAScopeThatItEntered) {
  const HostLog log;
  {
    const LogBlock outer("outer");
    { const LogBlock skipped("skipped", false); }
    // The skipped block changes the depth neither on entry nor on exit; had it left a scope it
    // never entered, this would be 0.
    EXPECT_EQ(halyx_stack_scope.depth, 1u);
  }
  EXPECT_EQ(halyx_stack_scope.depth, 0u);
  EXPECT_THAT(log.texts("Stack", HalyxType::kScopeEnter), ElementsAre("outer"));
}

TEST(PassLog, EachPassHasAScopeAndACounter) {
  // The expected number of counters holds only if no other limiter exists in the process.
  inFreshProcess([] {
    const HostLog log;
    // One iteration runs the idle, timer and socket passes in that order, each opening its own
    // scope.
    IdleNotifier().iterateInWait(0);
    TWKLogStatsTimerListener::instance().timerExpired(0);
    EXPECT_THAT(log.texts("Stack", HalyxType::kScopeEnter),
                ElementsAre("void IdleNotifier::notifyIdle(bool)", "void IdleNotifier::notifyTimers(bool)",
                            "void IdleNotifier::notifySocketActivity(signed int, bool, bool)"));
    ASSERT_EQ(log.counters().size(), 3u);
    EXPECT_THAT(log.counters()[0], Pair("Stats__void IdleNotifier::notifyIdle(bool)", 1));
  });
}

}  // namespace
