#include "shared/directories/user_directories.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "shared/core/environment.h"
#include "shared/core/program.h"
#include "shared/directories/program_directory.h"
#include "shared/files/status.h"
#include "support/fresh_process.h"
#include "support/scoped_env.h"
#include "support/stderr_of.h"
#include "support/system.h"
#include "support/taken.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace {

TEST(UserDirectories, TheWorkingDirectoryIsKeptUntilForgotten) {
  const TempDir dir;
  const ScopedWorkingDirectory inside(dir.native());
  EXPECT_EQ(gen_getcwd(), dir.path());
  std::filesystem::create_directory("sub");
  std::filesystem::current_path("sub");
  EXPECT_EQ(gen_getcwd(), dir.path());
  gen_forget_cwd();
  EXPECT_EQ(gen_getcwd(), dir.path("sub"));
}

TEST(UserDirectories, TheApplicationDataStandsInForAWorkingDirectoryThatIsGone) {
  if (kOnWindows) GTEST_SKIP() << "Windows removes no working directory";
  inFreshProcess([] {
    const TempDir dir;
    std::filesystem::create_directories(dir.native("appdata"));
    const ScopedEnv appdata("APPDATA", dir.path("appdata"));
    std::filesystem::create_directory(dir.native("gone"));
    const ScopedWorkingDirectory inside(dir.native("gone"));
    std::filesystem::remove(dir.native("gone"));
    gen_forget_cwd();
    EXPECT_EQ(gen_getcwd(), dir.path("appdata"));
  });
}

TEST(UserDirectories, OutlastTheVariablesThatNamedThem) {
  inFreshProcess([] {
    const TempDir dir;
    const ScopedEnv no_home("HOME", std::nullopt);
    EXPECT_EQ(gen_gethomedir(), nullptr);
    {
      const ScopedEnv home("HOME", "C:\\home");
      const ScopedEnv appdata("APPDATA", dir.path());
      EXPECT_STREQ(gen_gethomedir(), "C:\\home");
      EXPECT_EQ(gen_getappdatadir(), dir.path());
    }
    EXPECT_STREQ(gen_gethomedir(), "C:\\home");
    EXPECT_EQ(gen_getappdatadir(), dir.path());
  });
}

TEST(UserDirectories, SomeDirectoryStandsInForAMissingAppData) {
  inFreshProcess([] {
    const TempDir dir;
    const ScopedEnv appdata("APPDATA", dir.path("missing"));
    const ScopedEnv home("HOME", std::nullopt);
    const ScopedEnv profile("USERPROFILE", std::nullopt);
    gen_setprogdir(dir.path("bin").c_str());
    // The shell's folder on Windows; on Linux one beside the program, where no home is left.
    EXPECT_EQ(gen_isdir(gen_getappdatadir()), 1);
    EXPECT_FALSE(dir.exists("missing"));
  });
}

TEST(UserDirectories, WithoutAProgramDirectoryNoneIsMadeBesideIt) {
  if (kOnWindows) GTEST_SKIP() << "the system's folder always answers there";
  inFreshProcess([] {
    const TempDir dir;
    std::filesystem::create_directory(dir.native("work"));
    const ScopedWorkingDirectory inside(dir.native("work"));
    const ScopedEnv appdata("APPDATA", std::nullopt);
    const ScopedEnv home("HOME", std::nullopt);
    const ScopedEnv profile("USERPROFILE", std::nullopt);
    stderrOf([] { EXPECT_EQ(gen_getappdatadir(), nullptr); });
    EXPECT_FALSE(dir.exists("Users"));

    gen_setprogdir(dir.path("bin").c_str());
    EXPECT_THAT(gen_getappdatadir(), testing::StartsWith(dir.path("Users")));
  });
}

TEST(ProgramDirectory, IsFoundFromTheRecordedPath) {
  inFreshProcess([] {
    const TempDir dir;
    const ScopedWorkingDirectory inside(dir.native());
    EXPECT_THAT(stderrOf([] { EXPECT_EQ(gen_getprogdir(), nullptr); }),
                testing::HasSubstr("gen_getprogdir(): for (null) returns NULL\n\tmost likely gen_init() was not"));
    EXPECT_EQ(stderrOf(gen_getprogdir), "");

    dir.write("bin/host.exe", "");
    dir.write("tools/host.exe", "");
    dir.write("tools/make.exe", "");
    dir.write("here.exe", "");
    recordProgramPath("bin/host");
    gen_setprogname("host");
    EXPECT_EQ(gen_getprogpath(), dir.path("bin/host"));

    const ScopedEnv path("PATH", std::string(5000, 'x') + ";;tools");
    EXPECT_EQ(taken(gen_findprogram("make", true, false)), "tools\\make");
    EXPECT_EQ(taken(gen_findprogram("here", false, true)), dir.path("here"));
    EXPECT_EQ(taken(gen_findprogramdir("host", false, true)), dir.path("tools"));
    EXPECT_EQ(taken(gen_findprogramdir("host", true, true)), dir.path("bin"));
    EXPECT_EQ(gen_findprogram("./make", true, true), nullptr);

    const ScopedEnv short_path("PATH", dir.path("tools"));
    gen_prepend_progdir_to_path();
    EXPECT_EQ(gen_getenv("PATH", ""), dir.path("bin") + ';' + dir.path("tools"));
  });
}

TEST(ProgramDirectory, TellsADevelopmentTree) {
  const TempDir dir;
  const auto in_tree = [&](const char* name) { return gen_dir_in_source_tree(dir.path(name).c_str()); };
  dir.write("tree/src/target/x", "");
  EXPECT_FALSE(in_tree("tree/bin"));
  dir.write("tree/src/configuration/x", "");
  EXPECT_TRUE(in_tree("tree/bin"));
  dir.write("elsewhere/.redirect_host32", "../tree/bin\r\n");
  EXPECT_TRUE(in_tree("elsewhere"));
  dir.write("tree/bin/defaults/x", "");
  EXPECT_FALSE(in_tree("tree/bin") || in_tree("elsewhere"));
}

}  // namespace
