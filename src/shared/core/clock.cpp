/*
 * Reads the platform's tick counter and wall clock, and gives up the processor by sleeping,
 * yielding or waiting on sockets. Only `gen_time` goes through the replaceable hook; the `ut_`
 * readings ask the platform directly.
 */
#include "shared/core/clock.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <vector>

#include "platform/socket.h"
#include "platform/system.h"

int64_t (*gen_time_hook)(int64_t*) = gen_default_time;

int ut_tick_ms() { return static_cast<int>(platform::tickCount()); }
uint64_t ut_tick64_ms() { return platform::tickCount64(); }
// The platform's wall clock counts steps of 100 ns: 10,000 make a millisecond and 10 a
// microsecond.
uint64_t ut_time_ms() { return platform::wallClock() / 10'000; }
uint64_t ut_time_us() { return platform::wallClock() / 10; }

int64_t gen_time(int64_t* seconds) { return gen_time_hook(seconds); }

int64_t gen_default_time(int64_t* seconds) {
  const int64_t now = std::time(nullptr);
  if (seconds) *seconds = now;
  return now;
}

int gen_sleep(unsigned seconds) {
  // Multiplied in 64 bits, since 5,000,000 seconds are already 5,000,000,000 ms. The cap stays
  // below UINT32_MAX, which Windows takes as an endless sleep.
  platform::sleepMs(std::min<uint64_t>(seconds * uint64_t{1000}, UINT32_MAX - 1));
  return 0;
}

void gen_sleep_ms(unsigned ms) { platform::sleepMs(ms); }

int gen_yield() {
  platform::yieldProcessor();
  return 0;
}

unsigned gen_wait_readable(unsigned ms, int count, const int* sockets) {
  constexpr size_t kMostSockets = 64;
  std::vector<platform::SocketInterest> interests;
  for (int i = 0; i < count && interests.size() < kMostSockets; ++i) {
    if (sockets[i] != platform::kNoSocket) interests.push_back({sockets[i], platform::kReadable});
  }
  const uint32_t start = platform::tickCount();
  if (platform::selectSockets(interests, static_cast<int>(std::min<unsigned>(ms, INT_MAX))) == 0) return ms;
  // Unsigned subtraction survives a wrap of the counter: from 0xFFFFFFF0 to 0x10 is 32 ms.
  return std::min(std::max(platform::tickCount() - start, 1u), ms);
}
