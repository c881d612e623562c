// With waits that end at once and move the monotonic clock on by their time-out, as if they had waited it out, so that
// seconds of waiting take no time. The event loop waits in poll(), and its clock is the monotonic one.

#include "services/flash/idle_conn_retry_handler.h"

#include <poll.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "shared/core/ref.h"
#include "support/echo_driver.h"
#include "support/stp_pairs.h"

namespace {

constinit int64_t waited_ns = 0;
constinit std::vector<int> time_outs;  // of the waits that found nothing ready

}  // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int timeout_ms) {
  const int ready = static_cast<int>(syscall(SYS_poll, fds, count, 0));
  if (ready == 0 && timeout_ms != 0) {
    time_outs.push_back(timeout_ms);
    if (timeout_ms > 0) waited_ns += int64_t{timeout_ms} * 1'000'000;
  }
  return ready;
}

extern "C" int clock_gettime(clockid_t clock, timespec* now) {
  const int result = static_cast<int>(syscall(SYS_clock_gettime, clock, now));
  if (result == 0 && clock == CLOCK_MONOTONIC) {
    const int64_t ns = now->tv_nsec + waited_ns;
    now->tv_sec += ns / 1'000'000'000;
    now->tv_nsec = ns % 1'000'000'000;
  }
  return result;
}

namespace {

using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::Ge;
using testing::Le;

// The monotonic clock as the handler reads it: the time that passed, and that of the waits.
int64_t monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// A wait on a driver's connection that nothing answers. There is no hosting table, whose listener would keep every pass
// of the event loop from waiting.
TEST(IdleConnRetryHandler, ADriverWaitsTenSecondsInStepsOfHalfASecond) {
  const TransportPair pair = polledDirectPair();
  const auto driver = Ref<EchoDriver>::adopt(new EchoDriver(pair.b.get(), 2, 1));
  RetryHandler& handler = *driver->idleRetryHandler();
  time_outs.clear();
  const int64_t before = monotonicMs();
  handler.start();
  do handler.waitStep();
  while (handler.retryOp());
  handler.finish();

  EXPECT_THAT(time_outs, AllOf(Each(AllOf(Ge(1), Le(500))), Contains(500)));
  // The handler's clock also counts the time that really passed, which a loaded machine can stretch. Each wait that
  // it asks for starts within its ten seconds, so together they end less than a step after them.
  EXPECT_GE(monotonicMs() - before, 10000);
  EXPECT_LT(std::accumulate(time_outs.begin(), time_outs.end(), 0), 10500);
}

}  // namespace
