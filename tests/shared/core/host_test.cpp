/*
 * Compares the clocks, waits and host queries with what the standard library, the test's own
 * sockets and the platform layer report. Time checks allow for clocks that advance in steps, and
 * the socket case sends a byte first so that readability is certain. Cases that depend on
 * process-wide state run in a fresh process.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

#include "shared/core/clock.h"
#include "shared/core/host_info.h"
#include "shared/core/scope_guard.h"
#include "support/fresh_process.h"
#include "support/loopback.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono;
using testing::AllOf;
using testing::Ge;
using testing::Le;

int64_t unixSeconds() { return duration_cast<seconds>(system_clock::now().time_since_epoch()).count(); }

TEST(Clock, TheWallClocksAgreeWithTheStandardOne) {
  // Between 1601 and 1970 lie 369 years with 89 leap days: 92 multiples of four, less 1700, 1800
  // and 1900.
  constexpr int64_t kSecondsFrom1601To1970 = (369 * 365 + 89) * int64_t{86400};
  const int64_t before = unixSeconds();
  int64_t stored = 0;
  const std::vector<int64_t> readings = {static_cast<int64_t>(ut_time_ms() / 1000) - kSecondsFrom1601To1970,
                                         static_cast<int64_t>(ut_time_us() / 1'000'000) - kSecondsFrom1601To1970,
                                         gen_time(nullptr), gen_time(&stored), stored};
  // Some of these clocks advance in steps.
  EXPECT_THAT(readings, testing::Each(AllOf(Ge(before - 1), Le(unixSeconds() + 1))));

  // The hook takes over gen_time until the end of the scope.
  const ScopedValue fixed(gen_time_hook, [](int64_t*) { return int64_t{42}; });
  EXPECT_EQ(gen_time(nullptr), 42);
}

TEST(Clock, TheTickCountsMillisecondsOfSleep) {
  // The tick may lag by a step, so the lower bound is 60 + 60 + 1000 ms less this much.
  constexpr int kStepMs = 20;
  const auto start = static_cast<uint32_t>(ut_tick_ms());
  gen_sleep_ms(60);
  EXPECT_EQ(gen_wait_readable(60, 0, nullptr), 60u);
  EXPECT_EQ(gen_sleep(1), 0);
  // Unsigned 32-bit subtraction gives the right difference even if the tick wraps during the
  // sleeps.
  const int64_t ticks = static_cast<uint32_t>(ut_tick_ms()) - start;
  EXPECT_GE(ticks, 1120 - kStepMs);
  EXPECT_LT(ticks, 1120 * 1000) << "not microseconds";
}

TEST(Clock, WaitsForOneOfTheFirst64SocketsToBeReadable) {
  const TestConnection quiet;
  const TestConnection busy;
  busy.client.send("x");
  busy.server.awaitReadable();

  // The quiet socket fills entries 0 to 63 and the busy one is entry 64, just past the limit, so
  // the first wait runs its full 30 ms.
  std::vector<int> sockets(64, quiet.server.fd());
  sockets.push_back(busy.server.fd());
  EXPECT_EQ(gen_wait_readable(30, 65, sockets.data()), 30u);
  // A negative entry does not use up one of the 64 places, so the busy socket now counts and the
  // wait ends early.
  sockets[0] = -1;
  EXPECT_THAT(gen_wait_readable(kPatienceMs, 65, sockets.data()), AllOf(Ge(1u), Le(kPatienceMs - 1u)));
}

TEST(HostInfo, NamesTheHostWithoutAnyStartUp) {
  inFreshProcess([] {
    const std::string name = gen_gethostname();
    const std::string full = gen_getfullhostname(false);
    // Started after both names were fetched, to show that they need no socket start-up by the
    // caller; the comparison below does.
    const platform::SocketLibrary sockets;
    EXPECT_NE(name, "");
    EXPECT_EQ(name, platform::localHostName());
    EXPECT_NE(full, "");
    EXPECT_EQ(gen_getfullhostname(true), full);
  });
}

TEST(HostInfo, NamesTheSystem) {
  EXPECT_THAT(gen_getosname(1), testing::StartsWith("Windows"));
  EXPECT_EQ(gen_getosname(2), nullptr);
  EXPECT_FALSE(gen_os_is_win98());
  EXPECT_EQ(gen_os_at_least_xp(), kOnWindows);
  EXPECT_EQ(gen_os_at_least_vista(), kOnWindows);
}

TEST(HostInfo, MeasuresTheMachine) {
  const TempDir dir;
  // The path does not exist yet, so the query has to manage with a directory above it.
  EXPECT_GT(gen_diskfree(dir.path("not yet there").c_str()), 0u);
  EXPECT_FALSE(gen_is_mvfs(dir.write("file", "").c_str()));
  EXPECT_GT(gen_physical_memory(), 64u << 20);
}

TEST(HostInfo, KnowsWhichProcessesRun) {
  inFreshProcess([] {
    EXPECT_TRUE(gen_process_alive(gen_getpid()));
    EXPECT_FALSE(gen_process_alive(0x7FFFFFF0));
    EXPECT_FALSE(gen_process_alive(-1));
    EXPECT_TRUE(gen_set_low_priority(1));
  });
}

}  // namespace
