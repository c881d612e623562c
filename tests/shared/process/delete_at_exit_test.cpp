/*
 * Checks in which order registered objects are deleted when a process ends, by objects that print
 * a letter as they go. Both tests use a process of their own, since registrations and exit
 * handlers belong to the whole process.
 */
#include "shared/process/delete_at_exit.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "shared/core/messages.h"
#include "support/fresh_process.h"
#include "support/host_log.h"

namespace {

using testing::ExitedWithCode;
using testing::HasSubstr;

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
    // Priority 1 goes first (a), then 2.0 in order of registration (b, c), then 2.5 (d). While b
    // is being deleted it registers e with priority 9, which must still be served, last.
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
    // Nothing is registered any more, so this call returns early.
    zap_them();
    EXPECT_THAT(log.texts("deleteable"), testing::ElementsAre("zap_them: called", "zap_them: returning",
                                                              "zap_them: called", "zap_them: returning early"));
  });
}

}  // namespace
