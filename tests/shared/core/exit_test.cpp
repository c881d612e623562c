#include "shared/core/exit.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "shared/core/allocation.h"
#include "shared/core/delete_at_exit.h"
#include "shared/core/messages.h"
#include "shared/core/program.h"
#include "support/fresh_process.h"
#include "support/host_log.h"

namespace {

using testing::ExitedWithCode;
using testing::HasSubstr;

TEST(Exit, RunsTheHandlersAndFreesNothingMeanwhile) {
  static char* block = nullptr;
  const auto run = [] {
    block = static_cast<char*>(gen_memdup("still here", 11));
    std::atexit([] {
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
    gen_setprogname(gen_getprogname() + 3);
    EXPECT_STREQ(gen_getprogname(), "tool");
  });
}

struct Talker : DeleteAble {
  explicit Talker(char letter, DeleteAble* heir = nullptr) : letter(letter), heir(heir) {}
  ~Talker() override {
    gen_output("%c", letter);
    if (heir) register_delete_at_exit(heir, 9);
  }

  char letter;
  DeleteAble* heir;
};

TEST(DeleteAtExit, GoesByPriorityThenByRegistration) {
  const auto run = [] {
    std::atexit([] { gen_output(">"); });
    register_delete_at_exit(new Talker('b', new Talker('e')), 2.0f);
    register_delete_at_exit(nullptr, 1.0f);
    register_delete_at_exit(new Talker('c'), 2.0f);
    register_delete_at_exit(new Talker('d'), 2.5f);
    register_delete_at_exit(new Talker('a'), 1.0f);
    gen_output("<");
    std::exit(0);
  };
  EXPECT_EXIT(run(), ExitedWithCode(0), HasSubstr("<abcde>"));
}

TEST(DeleteAtExit, TracesItsWork) {
  inFreshProcess([] {
    const HostLog log;
    register_delete_at_exit(new DeleteAble, 0);
    zap_them();
    zap_them();
    EXPECT_THAT(log.texts("deleteable"), testing::ElementsAre("zap_them: called", "zap_them: returning",
                                                              "zap_them: called", "zap_them: returning early"));
  });
}

}  // namespace
