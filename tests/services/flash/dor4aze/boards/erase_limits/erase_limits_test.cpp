// With a steady clock that the test moves on at each poll of a busy controller, by a second unless a test says
// otherwise, so that an erase can take minutes, or years, in no time.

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

// A block whose bank is set up, on a board whose controller stays busy for `done_after_polls` polls, if not for ever.
struct SlowErase {
  SlowErase(sim::Library& library, const char* kind, const HostLimit& limit, std::optional<int> done_after_polls,
            int64_t step_s = 1)
      : rig(library, bankKind(kind), limit.lacking) {
    // Each erase moves the clock on from where the system's stands, so that erases of years do not add up to more than
    // its nanoseconds can count (292 years).
    moved_on_s = 0;
    EXPECT_EQ(rig.erase(), kNoError) << "setting the bank up";
    for (sim::FlashCells& cells : rig.board->flash()) cells.fillWithOldData();
    rig.bank.erase_timeout_s = limit.seconds;
    rig.board->defects.never_done = true;
    rig.host.on_call = [this, done_after_polls, step_s](sim::HostCall& call) {
      if (call.name != "target_read" || !rig.board->defects.never_done) return;
      moved_on_s += step_s;
      waited_s += step_s;
      ++polls;
      if (done_after_polls && polls == *done_after_polls) rig.board->defects.never_done = false;
    };
  }

  Rig rig;
  int64_t waited_s = 0;
  int polls = 0;
};

// Limits that do not fit a signed 32-bit number of seconds, and the largest one that does.
struct HugeLimit {
  HostLimit limit;
  int polls_in_steps_of_2_to_21_s;  // until the limit and a second more have passed
};

const HugeLimit kHugeLimits[] = {
    {{"0x7fffffff", 0x7FFFFFFF, {}}, 1024},
    {{"0x80000000", 0x80000000, {}}, 1025},
    {{"0xfffffffe", 0xFFFFFFFE, {}}, 2048},
    {{"0xffffffff", 0xFFFFFFFF, {}}, 2048},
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

// The wait takes a second more than the limit, so a limit of 2^32 - 1 seconds is 2^32 seconds long.
TEST(EraseLimits, EveryEraseProcedureGivesUpOnAControllerThatStaysBusy) {
  constexpr int64_t kStepS = int64_t{1} << 21;  // 24 days
  const auto library = loadDriver();
  for (const char* kind : kKinds) {
    for (const auto& [limit, polls] : kHugeLimits) {
      // A poll later the controller is done after all, so that a limit that does not end fails the test, not hangs it.
      SlowErase erase(*library, kind, limit, polls + 1, kStepS);
      EXPECT_EQ(erase.rig.erase(), (sim::Error{-1, "Timeout erasing block " + std::to_string(erase.rig.block)}))
          << kind << ", " << limit.name;
      EXPECT_EQ(erase.polls, polls) << kind << ", " << limit.name;
    }
  }
}

TEST(EraseLimits, AnEraseThatTakesAMonthEndsWellWithinAHugeHostLimit) {
  constexpr int64_t kDayS = 24 * 60 * 60;
  const auto library = loadDriver();
  for (const char* kind : kKinds) {
    for (const HugeLimit& huge : kHugeLimits) {
      SlowErase erase(*library, kind, huge.limit, 30, kDayS);
      EXPECT_EQ(erase.rig.erase(), kNoError) << kind << ", " << huge.limit.name;
      EXPECT_EQ(erase.rig.blockContents(), sim::Bytes(erase.rig.blockBytes(), 0xFF)) << kind << ", " << huge.limit.name;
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
