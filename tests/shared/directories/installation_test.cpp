/*
 * Checks where a program looks for its installation, its tools and the user's configuration, and
 * in which order it searches them. Most cases build a small installation in a temporary directory,
 * record a program path inside it and then ask for directories or files. The answers can be
 * remembered for the life of the process, so these cases run in a fresh one, and marker and
 * redirect files are written before the first question that depends on them.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <string>

#include "shared/core/program.h"
#include "shared/directories/file_lookup.h"
#include "shared/directories/install_directories.h"
#include "shared/directories/program_directory.h"
#include "shared/directories/user_config.h"
#include "shared/version/version.h"
#include "support/fresh_process.h"
#include "support/scoped_env.h"
#include "support/stderr_of.h"
#include "support/taken.h"
#include "support/temp_dir.h"

namespace {

using testing::HasSubstr;

// The user's configuration lies in a subdirectory named after the version number, which is
// computed here so that the tests survive a new version.
const std::string kVersioned = "v" + std::to_string(gen_version_numbers(nullptr, nullptr));

// Runs `body` in a new process whose program lies in "bin" and whose user's configuration is "user".
void inInstallation(const std::function<void(const TempDir&)>& body) {
  inFreshProcess([&] {
    const TempDir dir;
    const ScopedEnv user("TWK_VAL_CFG_DIR", dir.path("user"));
    // Everything else is derived from this path, so it has to be recorded before the body asks for
    // a directory.
    recordProgramPath(dir.write("bin/host.exe", "").c_str());
    body(dir);
  });
}

TEST(Installation, LiesAroundTheProgram) {
  inInstallation([](const TempDir& dir) {
    // An empty marker does not make this an RTOS installation; the later test writes "yes" into
    // it. The tools directory is therefore refused below.
    dir.write("bin/.rtos_is_quorvex", "");
    dir.write("bin/defaults/.ide_sequence", "");
    for (const unsigned type : {2, 3, 4}) {
      EXPECT_EQ(gen_getinstalldir(type), dir.path("bin"));
      EXPECT_EQ(gen_getinstallconfigdir(type), dir.path("bin/config"));
      EXPECT_EQ(gen_getsitedefaultconfigdir(type), dir.path("bin/defaults"));
    }
    EXPECT_EQ(gen_gettargetdir(), dir.path("bin/target"));
    EXPECT_TRUE(gen_is_ide_install());
    EXPECT_FALSE(gen_is_rtos_install() || gen_set_tools_installdir("C:\\tools"));

    // Type 1 is reported on stderr and type 5 is not, yet both give null.
    for (const auto get : {gen_getinstalldir, gen_getinstallconfigdir, gen_getsitedefaultconfigdir}) {
      EXPECT_THAT(stderrOf([&] { EXPECT_EQ(get(1), nullptr); }), HasSubstr("dir(): Unsupported install type"));
      EXPECT_EQ(stderrOf([&] { EXPECT_EQ(get(5), nullptr); }), "");
    }
  });
}

TEST(Installation, FollowsARedirectIntoADevelopmentTree) {
  inInstallation([](const TempDir& dir) {
    // The target is relative to the directory that holds the redirect file, and the newline at its
    // end is not part of it: bin/../tree/out becomes tree/out.
    dir.write("bin/.redirect_host32", "../tree/out\n");
    // The files called x are there only to make their directories exist, by which the development
    // tree is recognized.
    dir.write("tree/src/target/x", "");
    dir.write("tree/src/configuration/x", "");
    EXPECT_EQ(gen_getinstalldir(kInstallTools), dir.path("tree/out"));
    EXPECT_EQ(gen_gettargetdir(), dir.path("tree/src/target"));
    EXPECT_EQ(gen_getideconfigdir(), dir.path("tree/src/configuration/twk_internal"));
    EXPECT_EQ(gen_getdefaultconfigdir(kInstallIde), dir.path("tree/src/configuration/defaults"));
    EXPECT_FALSE(gen_is_ide_install());
  });
}

TEST(Installation, OfAnRtosCanBeToldOnceWhereTheToolsAre) {
  inInstallation([](const TempDir& dir) {
    dir.write("bin/.rtos_is_quorvex", "yes");
    // Until the tools directory is told, the one of the program serves. These first answers must
    // not stick, since the same questions get new answers below.
    EXPECT_EQ(gen_getinstallconfigdir(kInstallTools), dir.path("bin/config"));
    EXPECT_EQ(gen_gettargetdir(), dir.path("bin/target"));
    EXPECT_TRUE(gen_set_tools_installdir("C:\\tools"));
    EXPECT_STREQ(gen_getinstallconfigdir(kInstallTools), "C:\\tools\\config");
    EXPECT_STREQ(gen_gettargetdir(), "C:\\tools\\target");
    // Another spelling of the same directory is accepted, but a different one is refused and
    // changes nothing.
    EXPECT_TRUE(gen_set_tools_installdir("c:/tools/"));
    EXPECT_FALSE(gen_set_tools_installdir("C:\\other"));
    EXPECT_STREQ(gen_getinstalldir(kInstallTools), "C:\\tools");
    // The other install type still lies with the program.
    EXPECT_EQ(gen_getinstalldir(kInstallIde), dir.path("bin"));
  });
}

TEST(Installation, IsUnknownWithoutAProgram) {
  inFreshProcess([] {
    EXPECT_THAT(stderrOf([] { EXPECT_EQ(gen_getinstalldir(kInstallTools), nullptr); }),
                HasSubstr("gen_getinstalldir(): for (null) returns NULL"));
    // Without a program the target directory falls back to a relative name, and silently.
    EXPECT_EQ(stderrOf([] { EXPECT_STREQ(gen_gettargetdir(), "target"); }), "");
  });
}

TEST(Installation, FindsItsTools) {
  inInstallation([](const TempDir& dir) {
    const std::string bin = dir.path("bin");
    dir.write("bin/host64/fast.exe", "");
    // The file on disk is fast.exe, but the result leaves the extension off. The host64 directory
    // is looked at only when the last argument is true.
    EXPECT_EQ(taken(gen_tools_file("fast", nullptr, true)), dir.path("bin/host64/fast"));
    EXPECT_EQ(taken(gen_tools_file("fast", nullptr, false)), dir.path("bin/fast"));
    // There is no such tool, so the plain path in the given directory comes back rather than null.
    EXPECT_EQ(taken(gen_tools_file("slow", bin.c_str(), true)), dir.path("bin/slow"));

    const ScopedEnv redirect("TWK_REDIRECT_TOOLS_PATH", "../imposed");
    // The variable has no effect as long as the directory holds no redirect file. Once there is
    // one, the variable wins, unless the last argument asks for the written text.
    EXPECT_EQ(gen_read_tools_redirect(bin.c_str(), false), nullptr);
    dir.write("bin/.redirect_tools", "../written");
    EXPECT_EQ(taken(gen_read_tools_redirect(bin.c_str(), false)), dir.path("imposed"));
    EXPECT_EQ(taken(gen_read_tools_redirect(bin.c_str(), true)), dir.path("written"));

    // The list ends with 0. Type 1 has no directory, and the search has to go on to the next type;
    // what it prints meanwhile is captured and dropped.
    const int types[] = {1, kInstallTools, 0};
    stderrOf([&] { EXPECT_EQ(taken(gen_find_install_file(types, "host", 1)), dir.path("bin/host")); });
    // Only host.exe exists: mode 1 finds it under the name without the extension, mode 4 does not.
    EXPECT_EQ(gen_find_install_file(types, "host", 4), nullptr);
  });
}

TEST(UserConfig, ComesFromTheEnvironmentOrTheApplicationData) {
  inInstallation([](const TempDir& dir) {
    // With false the path is worked out but nothing is created on disk.
    EXPECT_EQ(gen_getuserconfigdir(false, nullptr), dir.path("user/" + kVersioned));
    EXPECT_FALSE(dir.exists("user"));
    char* error = nullptr;
    gen_getuserconfigdir(true, &error);
    EXPECT_EQ(error, nullptr);
    EXPECT_TRUE(dir.exists("user/" + kVersioned));

    const ScopedEnv unset("TWK_VAL_CFG_DIR", std::nullopt);
    const ScopedEnv appdata("APPDATA", dir.path());
    // The former answer is kept although the environment has changed; the reset below makes the
    // next call read it again.
    EXPECT_EQ(gen_getuserconfigdir_base(false, nullptr), dir.path("user"));
    gen_reset_user_config_dirs();
    EXPECT_EQ(gen_getuserconfigdir_base(false, nullptr), dir.path("TWK"));

    // Neither "no" nor "such" exists, and creating the directory does not create its parent. The
    // path is returned all the same, with the reason in `error`, which the caller has to free.
    gen_set_user_config_dir(dir.path("no/such").c_str());
    EXPECT_EQ(gen_getuserconfigdir_base(true, &error), dir.path("no/such"));
    EXPECT_EQ(taken(error), "Couldn't create user config directory: " + dir.path("no/such"));
    gen_getuserconfigdir(true, &error);
    EXPECT_EQ(taken(error), "Couldn't create user config directory: " + dir.path("no/such/" + kVersioned));
  });
}

// Puts "f" into each directory, and expects `find` to come upon them in that order.
void expectSearchOrder(const TempDir& dir, const std::vector<std::string>& order, const std::function<char*()>& find) {
  // All copies exist at once, so `find` has to choose. Removing the one it found uncovers the next
  // in order, and when none is left it has to return null.
  for (const std::string& place : order) dir.write(place + "/f", "");
  for (const std::string& place : order) {
    EXPECT_EQ(taken(find()), dir.path(place + "/f"));
    std::filesystem::remove(dir.native(place + "/f"));
  }
  EXPECT_EQ(find(), nullptr);
}

TEST(FileLookup, KeepsItsOrder) {
  inInstallation([](const TempDir& dir) {
    const int types[] = {kInstallIde, 0};
    const std::string user = "user/" + kVersioned;
    const std::string one = dir.path("one");
    const std::string two = dir.path("two");
    const char* const first[] = {one.c_str(), nullptr};
    const char* const second[] = {two.c_str(), nullptr};
    // The user's directories come first, the versioned one before its parent, then the given
    // directory, and then those of the installation.
    expectSearchOrder(dir, {user, "user", "one", "bin/config", "bin/defaults"},
                      [&] { return gen_find_config_file_in(types, one.c_str(), false, "f", 4); });
    expectSearchOrder(dir, {user, "user", "one", "bin/config", "bin/defaults", "two"},
                      [&] { return gen_find_config_file_ex("f", 4, false, first, second, nullptr); });

    // These are decoys for the searches below: with the flag set, the user's and the
    // installation's configuration directories are passed over, and one/f is a directory, which
    // does not count as a file.
    const std::string absolute = dir.write("user/f", "");
    dir.write("bin/config/f", "");
    dir.write("one/f/a_directory", "");
    expectSearchOrder(dir, {"bin/defaults"}, [&] { return gen_find_config_file(types, true, "f", 4); });
    expectSearchOrder(dir, {"two"}, [&] { return gen_find_config_file_ex("f", 4, true, first, second, nullptr); });
    // An absolute name is taken as it is, even if it lies in a directory that the flag excludes.
    EXPECT_EQ(taken(gen_find_config_file(types, true, absolute.c_str(), 4)), absolute);
    EXPECT_EQ(gen_find_config_file(types, true, one.c_str(), 4), nullptr);
  });
}

TEST(FileLookup, ChoosesTheConfigurationFileOfADirectory) {
  const TempDir dir;
  const auto chosen = [&](bool fall_back, bool check_override) {
    // The extension of "board.x" is replaced, so the name looked for is board.cfg.
    return taken(gen_config_file_path(dir.path().c_str(), "board.x", fall_back, check_override));
  };
  // Neither file exists yet. A path is returned even so: the board's own with the fallback
  // allowed, the general one without it.
  EXPECT_EQ(chosen(true, true), dir.path("board.cfg"));
  EXPECT_EQ(chosen(false, true), dir.path("twk.cfg"));
  dir.write("twk.cfg", "");
  dir.write("override/board.cfg", "");
  EXPECT_EQ(chosen(true, false), dir.path("twk.cfg"));
  EXPECT_EQ(chosen(true, true), dir.path("override/board.cfg"));
}

// Contents of the two sequence files and the number expected from them; null means that the file
// is not written, which differs from an empty one.
struct Installed {
  const char* comp_sequence;
  const char* sequence;
  int number;
};

class SequenceNumber : public testing::TestWithParam<Installed> {};

TEST_P(SequenceNumber, ComesFromTheFirstFileThatExists) {
  inFreshProcess([] {
    const TempDir dir;
    if (GetParam().comp_sequence) dir.write("defaults/.comp_sequence", GetParam().comp_sequence);
    if (GetParam().sequence) dir.write("defaults/.sequence", GetParam().sequence);
    gen_setprogdir(dir.path().c_str());
    EXPECT_EQ(gen_sequence_number(), GetParam().number);
  });
}

// The first file that exists decides, even if it holds no usable number: with "0" or an empty text
// the result is 149, and the 7 in the second file is not consulted.
INSTANTIATE_TEST_SUITE_P(Version, SequenceNumber,
                         testing::Values(Installed{"250\n", "7\n", 250}, Installed{nullptr, "7\n", 7},
                                         Installed{"0\n", "7\n", 149}, Installed{"", "7\n", 149},
                                         Installed{nullptr, nullptr, 149}));

}  // namespace
