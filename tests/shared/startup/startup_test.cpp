/*
 * Drives start-up and teardown through gen_init, gen_init_module and gen_destruct, then reads the
 * effects back from the recorded program, the host's log, a registered callback and the socket and
 * view path state. Each case hands its body to inFreshProcess, because these calls leave
 * process-wide state that would decide the outcome of the next case. Within a body, later calls
 * build on what earlier ones recorded or flagged.
 */
#include "shared/startup/startup.h"

#include <gmock/gmock.h>

#include "platform/socket.h"
#include "shared/core/program.h"
#include "shared/switches/gen_switch.h"
#include "shared/view_path/view_path.h"
#include "support/arguments.h"
#include "support/fresh_process.h"
#include "support/host_log.h"
#include "support/scoped_env.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;

void start(Arguments&& arguments) { gen_init(&arguments.argc, &arguments.argv, 0, kViewPathOff); }

TEST(Startup, RecordsTheProgramEveryTime) {
  inFreshProcess([] {
    start({"C:\\tools\\Prog.EXE"});
    EXPECT_STREQ(gen_getprogname(), "Prog");
    EXPECT_STREQ(recordedProgramPath(), "C:\\tools\\Prog.EXE");

    // gen_init drops the extension along with the directory, while gen_init_module keeps it.
    gen_init_module("C:/tools/driver.dll", 0, kViewPathOff);
    EXPECT_STREQ(gen_getprogname(), "driver.dll");

    // A relative, empty or null path still replaces the earlier record: the running executable is
    // recorded in its place.
    for (const char* unusable : std::initializer_list<const char*>{"tools\\other.exe", "", nullptr}) {
      gen_init_module(unusable, 0, kViewPathOff);
      EXPECT_STREQ(gen_getprogname(), "startup_test");
      EXPECT_THAT(recordedProgramPath(), testing::EndsWith(kOnWindows ? "\\startup_test.exe" : "\\startup_test"));
    }
  });
}

TEST(Startup, LogsTheArgumentsThatTheSwitchesLeave) {
  inFreshProcess([] {
    const HostLog log;
    start({"prog", "-TWKXSampleGSwitch", "a b", "c"});
    // An empty program name keeps this call out of the log, so two starts leave one text.
    start({"", "nameless"});
    EXPECT_THAT(log.texts("PROGRAM_ARGS"), ElementsAre("prog \"a b\" c"));
    EXPECT_TRUE(gen_switch_get(gen_switch_find("SampleGSwitch")));
  });
}

TEST(Startup, ASwitchKeepsTheArgumentsOutOfTheLog) {
  inFreshProcess([] {
    const HostLog log;
    start({"prog", "-TWKZHalyxLogArgsOnStartup", "secret"});
    EXPECT_THAT(log.texts("PROGRAM_ARGS"), ElementsAre());
  });
}

TEST(Startup, AsksForALogContextOnlyWhileTheFlagIsClear) {
  inFreshProcess([] {
    static int asked = 0;
    // The callback hands back no context, yet asking sets the flag: the third gen_init_module does
    // not ask again.
    halyx_client_register_v1([]() -> halyx_log_context* { return ++asked, nullptr; }, nullptr);
    gen_init_log_context_done = true;
    gen_init_module("module", 0, kViewPathOff);
    EXPECT_EQ(asked, 0);
    gen_init_log_context_done = false;
    gen_init_module("module", 0, kViewPathOff);
    gen_init_module("module", 0, kViewPathOff);
    EXPECT_EQ(asked, 1);
  });
}

TEST(Startup, TeardownUndoesSocketsAndTheViewPathOnce) {
  inFreshProcess([] {
    const TempDir upper, lower;
    const ScopedEnv nodes("NVPATH", upper.path() + ";" + lower.path());
    const HostLog log;
    gen_init_module("module", 0, kViewPathFast);
    gen_init_module("module", 0, kViewPathFast);
    V_get_vpath();
    EXPECT_TRUE(V_is_active());
    EXPECT_TRUE(platform::closeSocket(platform::openTcpSocket()));

    gen_destruct();
    gen_destruct();
    EXPECT_FALSE(V_is_active());
    // Winsock counts its start-ups, so a failure to open a socket after one cleanup also shows
    // that the second gen_init_module added none.
    if (kOnWindows) {
      EXPECT_EQ(platform::openTcpSocket(), platform::kNoSocket);
    }
    EXPECT_THAT(log.texts("indgeninit"),
                ElementsAre("gen_destruct: entered", "gen_destruct: calling gen_destruct_twk",
                            "gen_destruct: returned from gen_destruct_twk", "gen_destruct: calling WSACleanup",
                            "gen_destruct: returned from WSACleanup", "gen_destruct: returning",
                            "gen_destruct: entered", "gen_destruct: returning early"));
  });
}

}  // namespace
