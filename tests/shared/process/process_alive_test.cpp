#include <gmock/gmock.h>

#ifndef _WIN32
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/process.h"
#include "shared/core/host_info.h"
#include "shared/process/child.h"
#include "support/fresh_process.h"

namespace {

// The one code by which Windows also says that a process still runs.
constexpr const char* kStillActive = "259";

TEST(ProcessAlive, AProcessIsAliveUntilItEndsEvenWhenAHandleKeepsIt) {
  for (const Words& arguments : {Words{"linger"}, Words{"exit", kStillActive}}) {
    Child child(arguments);
    child.setKillOnDestroy(false);
    ASSERT_TRUE(child.start());
    const int pid = child.getPid(true);
    const platform::OwnedHandle process = platform::inheritableCopy(child.getPid(false));
    if (arguments[0] == "linger") {
      EXPECT_EQ(child.nextLine(), "ready");
      EXPECT_TRUE(gen_process_alive(pid));
      EXPECT_TRUE(child.terminate());
    }
    EXPECT_TRUE(child.wait(kChildPatienceMs));
    EXPECT_FALSE(gen_process_alive(pid)) << arguments[0];
  }
}

#ifdef _WIN32

TEST(ProcessAlive, AProcessThatLetsNobodyLookInIsAlive) {
  Child child({"shielded"});
  ASSERT_TRUE(child.startUntilReady());
  EXPECT_TRUE(gen_process_alive(child.getPid(true)));
  EXPECT_TRUE(child.terminate());
  EXPECT_TRUE(child.wait(kChildPatienceMs));
}

#else

// Mounts a /proc that shows a user only the user's own processes, in a mount namespace of this process alone.
bool mountHidingProc() {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("proc", "/proc", "proc", 0, "hidepid=2") == 0;
}

// Root in a container may lack the rights to do it; a throw-away child finds out.
bool canMountHidingProc() {
  if (geteuid() != 0) return false;
  const pid_t child = fork();
  if (child == 0) _exit(mountHidingProc() ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A user who may not see other users' processes, as on a system that hides them.
TEST(ProcessAlive, AnotherUsersProcessIsAliveWhenTheSystemHidesIt) {
  if (!canMountHidingProc()) GTEST_SKIP() << "needs the right to mount and to change user";
  inFreshProcess([] {
    const int parent = getppid();
    constexpr int kNobody = 65534;
    ASSERT_TRUE(mountHidingProc());
    // The group root may still see everything.
    ASSERT_EQ(setgroups(0, nullptr), 0);
    ASSERT_EQ(setgid(kNobody), 0);
    ASSERT_EQ(setuid(kNobody), 0);
    EXPECT_TRUE(gen_process_alive(gen_getpid()));
    EXPECT_TRUE(gen_process_alive(parent));
    EXPECT_FALSE(gen_process_alive(0x7FFFFFF0));
  });
}

#endif

}  // namespace
