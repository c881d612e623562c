// With a steady clock that the test moves on by a second at each poll of a busy controller, so that an erase can take
// minutes in no time.

#include <dlfcn.h>

#include <atomic>
#include <ctime>

#include "../rig.h"

namespace {

std::atomic<int64_t> moved_on_s = 0;

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* now) {
  using ClockGettime = int (*)(clockid_t, timespec*);
  static const auto real = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
  const int result = real(clock, now);
  if (result == 0 && clock == CLOCK_MONOTONIC) now->tv_sec += moved_on_s;
  return result;
}

namespace {

// Every erase procedure that waits for the controller.
constexpr const char* kKinds[] = {"uniform", "eeprom", "work_64", "interleaved", "small_b"};

// How the host answers the driver's question for a time limit.
struct HostLimit {
  const char* name;
  uint32_t seconds;
  std::set<std::string> lacking;
};

const HostLimit kTenSeconds = {"10 s", 10, {}};
const HostLimit kNoneGiven = {"0", 0, {}};
const HostLimit kNoSuchCall = {"no such call", 10, {"get_block_erase_timeout_s"}};

// A block whose bank is set up, on a board whose controller stays busy until `done_after_s`, if ever.
struct SlowErase {
  SlowErase(sim::Library& library, const char* kind, const HostLimit& limit, std::optional<int> done_after_s)
      : rig(library, bankKind(kind), limit.lacking) {
    EXPECT_EQ(rig.erase(), kNoError) << "setting the bank up";
    for (sim::FlashCells& cells : rig.board->flash()) cells.fillWithOldData();
    rig.bank.erase_timeout_s = limit.seconds;
    rig.board->defects.never_done = true;
    rig.host.on_call = [this, done_after_s](sim::HostCall& call) {
      if (call.name != "target_read" || !rig.board->defects.never_done) return;
      ++moved_on_s;
      ++waited_s;
      if (done_after_s && waited_s == *done_after_s) rig.board->defects.never_done = false;
    };
  }

  Rig rig;
  int waited_s = 0;
};

TEST(EraseLimits, AreTheHostsLimitAndASecondOrElseAtLeastHalfAMinute) {
  const auto library = loadDriver();
  for (const char* kind : kKinds) {
    for (const HostLimit& limit : {kTenSeconds, kNoneGiven, kNoSuchCall}) {
      SlowErase erase(*library, kind, limit, std::nullopt);
      EXPECT_EQ(erase.rig.erase(), (sim::Error{-1, "Timeout erasing block " + std::to_string(erase.rig.block)}))
          << kind << ", " << limit.name;
      if (limit.name == kTenSeconds.name) {
        EXPECT_EQ(erase.waited_s, 11) << kind;
      } else {
        EXPECT_GE(erase.waited_s, 30) << kind << ", " << limit.name;
      }
    }
  }
}

TEST(EraseLimits, AnEraseThatTakesLongIsNoTimeoutWhenTheHostGivesNoLimit) {
  const auto library = loadDriver();
  for (const char* kind : kKinds) {
    for (const HostLimit& limit : {kNoneGiven, kNoSuchCall}) {
      SlowErase erase(*library, kind, limit, 25);
      EXPECT_EQ(erase.rig.erase(), kNoError) << kind << ", " << limit.name;
      EXPECT_EQ(erase.rig.blockContents(), sim::Bytes(erase.rig.blockBytes(), 0xFF)) << kind << ", " << limit.name;
    }
  }
}

}  // namespace
