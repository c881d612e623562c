/*
 * Checks how the process ends through the exit functions and how the program name is stored. The
 * exit cases end the process, so they run as death tests; the name case needs a process in which
 * no name has been set.
 */
#include "shared/core/exit.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "shared/core/allocation.h"
#include "shared/core/messages.h"
#include "shared/core/program.h"
#include "support/fresh_process.h"

namespace {

using testing::ExitedWithCode;
using testing::HasSubstr;

TEST(Exit, RunsTheHandlersAndFreesNothingMeanwhile) {
  static char* block = nullptr;
  const auto run = [] {
    block = static_cast<char*>(gen_memdup("still here", 11));
    std::atexit([] {
      // Must leave the block intact while handlers run, as the next line still prints it.
      gen_free(block);
      gen_output("%s, exiting %d", block, gen_is_exiting());
      gen_default_free(block);
    });
    gen_exit_hook(5, nullptr);
  };
  EXPECT_EXIT(run(), ExitedWithCode(5), HasSubstr("still here, exiting 1"));
}

TEST(Exit, FromAHandlerItEndsAtOnceWithTheInnerCode) {
  const auto run = [] {
    // Handlers run in reverse order of registration, so this one would run last and turn the code
    // into 99.
    std::atexit([] { std::_Exit(99); });
    std::atexit([] { gen_exit(6); });
    gen_exit(5);
  };
  EXPECT_EXIT(run(), ExitedWithCode(6), "");
}

TEST(ProgramName, IsACopyEvenOfItself) {
  inFreshProcess([] {
    EXPECT_EQ(gen_getprogname(), nullptr);
    char name[] = "my tool";
    gen_setprogname(name);
    name[3] = '?';
    // The argument points into the stored name, so it has to be copied before the old name goes
    // away.
    gen_setprogname(gen_getprogname() + 3);
    EXPECT_STREQ(gen_getprogname(), "tool");
  });
}

}  // namespace
