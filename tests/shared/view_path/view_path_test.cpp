#include "shared/view_path/view_path.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/lock_file.h"
#include "shared/directories/move.h"
#include "shared/directories/remove.h"
#include "shared/directories/root_list.h"
#include "shared/files/copy.h"
#include "shared/files/open.h"
#include "shared/files/whole_file.h"
#include "shared/view_path/lookup.h"
#include "shared/view_path/nodes.h"
#include "shared/view_path/operations.h"
#include "support/fresh_process.h"
#include "support/scoped_env.h"
#include "support/stderr_of.h"
#include "support/system.h"
#include "support/taken.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Runs `body` in a new process, in node 1 of the nodes "1", "2" and "3".
void inView(int mode, const std::function<void(const TempDir&)>& body, const char* variable = "NVPATH") {
  inFreshProcess([&] {
    const TempDir dir;
    dir.write("1/own", "1");
    dir.write("2/own", "2");
    dir.write("2/lower", "2");
    dir.write("3/lower", "3");
    dir.write("3/sub/deep", "3\r\n");
    const ScopedWorkingDirectory inside(dir.native("1"));
    const ScopedEnv nodes(variable, dir.path("1") + ';' + dir.path("2") + ':' + dir.path("3"));
    gen_viewpathing(mode);
    body(dir);
  });
}

std::optional<std::string> lineOf(const char* name) { return taken(gen_read_first_line_of(name)); }

bool writes(const char* name, const char* mode, const char* text) {
  const OwnedStream stream(V_fopen(name, mode));
  return stream && std::fputs(text, stream.get()) >= 0;
}

TEST(ViewPath, ReadsFromTheFirstNodeThatHasTheFile) {
  inView(kViewPathFast, [](const TempDir& dir) {
    EXPECT_EQ(lineOf("own"), "1");
    EXPECT_EQ(lineOf("lower"), "2");
    EXPECT_EQ(lineOf(dir.path("1/sub/deep").c_str()), "3");
    EXPECT_EQ(lineOf("^/sub/deep"), "3");
    EXPECT_EQ(V_fopen("missing", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(gen_fopen_direct("lower", "r"), nullptr);

    EXPECT_EQ(gen_filesize("sub/deep"), 3);
    for (const int mode : {0, 1, 2, 4}) {
      EXPECT_EQ(V_access("lower", mode), 0) << mode;
      EXPECT_EQ(V_access("missing", mode), -1) << mode;
    }
    EXPECT_FALSE(dir.exists("1/lower") || dir.exists("1/sub"));

    gen_viewpathing(kViewPathOff);
    gen_viewpathing(kViewPathFast);
    EXPECT_EQ(lineOf("lower"), std::nullopt);
  });
}

TEST(ViewPath, ChangesOnlyNode1) {
  inView(kViewPathFast, [](const TempDir& dir) {
    EXPECT_EQ(V_remove("lower"), -1);
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(gen_remove_force("lower"), -1);
    EXPECT_EQ(gen_copy_file("^/own", "own"), -1);

    EXPECT_TRUE(writes("sub/deep", "ab", "+"));
    EXPECT_EQ(dir.read("1/sub/deep"), "3\r\n+");
    EXPECT_EQ(dir.read("3/sub/deep"), "3\r\n");
    EXPECT_TRUE(writes("new", "a", "new"));

    // Overwriting needs no copy in the fast mode.
    EXPECT_FALSE(OwnedDescriptor(V_open("lower", platform::kOpenWriteOnly, 0)));
    gen_viewpathing(kViewPathSlow);
    EXPECT_TRUE(OwnedDescriptor(V_open("lower", platform::kOpenWriteOnly, 0)));
    EXPECT_EQ(dir.read("1/lower"), "2");

    EXPECT_EQ(V_remove("^/own"), 0);
    EXPECT_EQ(lineOf("own"), "2");
  });
}

TEST(ViewPath, AFailedCopyDoesNotHideTheRealFile) {
  inView(kViewPathSlow, [](const TempDir& dir) {
    std::vector<const char*> names = {"sub"};  // cannot be opened for the copy
    if (!kOnWindows) {
      std::filesystem::create_symlink("/proc/self/mem", dir.native("2/unreadable"));
      names.push_back("unreadable");
    }
    for (const char* name : names) {
      EXPECT_EQ(V_fopen(name, "a"), nullptr);
      EXPECT_EQ(V_open(name, platform::kOpenReadWrite | platform::kOpenCreate, 0666), -1);
      EXPECT_FALSE(dir.exists(std::string("1/") + name));
    }
  });
}

TEST(ViewPath, AnOpenThatTruncatesNeedsNoCopy) {
  inView(kViewPathSlow, [](const TempDir& dir) {
    // A file of node 2 that cannot be read for the copy.
    platform::LockAttempt held;
    if (kOnWindows) {
      held = platform::createLockFile(dir.path("2/uncopied").c_str());
      ASSERT_TRUE(held.file);
    } else {
      std::filesystem::create_symlink("/proc/self/mem", dir.native("2/uncopied"));
    }
    // What node 1 holds of it, which is then removed.
    const auto takeFromNode1 = [&]() -> std::optional<std::string> {
      if (!dir.exists("1/uncopied")) return std::nullopt;
      const std::string bytes = dir.read("1/uncopied");
      std::filesystem::remove(dir.native("1/uncopied"));
      return bytes;
    };
    for (const char* mode : {"w", "wb", "w+"}) {
      EXPECT_TRUE(writes("uncopied", mode, mode)) << mode;
      EXPECT_EQ(takeFromNode1(), mode);
    }
    for (const int flags : {platform::kOpenWriteOnly, platform::kOpenReadWrite}) {
      EXPECT_TRUE(OwnedDescriptor(V_open("uncopied", flags | platform::kOpenCreate | platform::kOpenTruncate, 0666)))
          << flags;
      EXPECT_EQ(takeFromNode1(), "");
    }
    // What keeps the file's bytes still needs them.
    for (const char* mode : {"a", "r+"}) EXPECT_EQ(V_fopen("uncopied", mode), nullptr) << mode;
    EXPECT_FALSE(dir.exists("1/uncopied"));
    EXPECT_TRUE(dir.exists("2/uncopied"));

    // A directory is no file to truncate, and a file in node 1 would hide it.
    dir.write("2/lower_dir/x", "kept");
    EXPECT_EQ(V_fopen("lower_dir", "w"), nullptr);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(OwnedDescriptor(V_open("lower_dir", platform::kOpenWriteOnly | platform::kOpenTruncate, 0666)));
    EXPECT_FALSE(dir.exists("1/lower_dir"));
    EXPECT_EQ(lineOf("lower_dir/x"), "kept");
  });
}

TEST(ViewPath, CreatesTheDirectoriesOfLowerNodesWhenItNeedsThem) {
  inView(kViewPathSlow, [](const TempDir& dir) {
    for (const char* name : {"2/a/x", "2/b/x"}) dir.write(name, "");
    EXPECT_TRUE(OwnedDescriptor(V_creat("a/new", 0666)));
    EXPECT_TRUE(writes("b/new", "w", ""));
    EXPECT_FALSE(OwnedDescriptor(V_creat("nowhere/new", 0666)));

    for (const auto& [name, error] : {std::pair{"nowhere", ENOENT}, {"lower", ENOTDIR}}) {
      EXPECT_EQ(V_chdir(name), -1);
      EXPECT_EQ(errno, error);
    }
    EXPECT_EQ(V_chdir("sub"), 0);
    EXPECT_EQ(gen_getcwd(), dir.path("1/sub"));
    EXPECT_EQ(lineOf("deep"), "3");
    EXPECT_EQ(V_chdir("^"), 0);
    EXPECT_EQ(lineOf("lower"), "2");
  });
}

TEST(ViewPath, TranslatesNamesBetweenNodes) {
  inView(kViewPathFast, [](const TempDir& dir) {
    const auto apply = [&](char* (*function)(const char*), const char* name) {
      return taken(function(dir.path(name).c_str()));
    };
    EXPECT_EQ(apply(V_to_node1, "3/x"), dir.path("1/x"));
    EXPECT_EQ(apply(V_to_node1, "1/x"), dir.path("1/x"));
    EXPECT_EQ(apply(V_to_node1, "33/x"), std::nullopt);
    EXPECT_EQ(apply(V_in_next_node, "2/lower"), dir.path("3/lower"));
    EXPECT_EQ(apply(V_in_next_node, "2/own"), std::nullopt);
    EXPECT_EQ(apply(V_in_next_node, "3/lower"), std::nullopt);

    int index = -1;
    EXPECT_EQ(gen_rootlist_find("a/b", &index), nullptr);
    gen_rootlist_use_viewpath();
    EXPECT_EQ(taken(gen_rootlist_find("a/b", &index)), "a\\b");
    EXPECT_EQ(index, 0);
  });
}

TEST(ViewPath, PairsPreferTheirSecondNode) {
  inView(
      kViewPathFast,
      [](const TempDir& dir) {
        EXPECT_EQ(lineOf("own"), "2");
        EXPECT_EQ(taken(V_resolve("sub/deep", kViewRead)), dir.path("1/sub/deep"));
      },
      "NVSRPATH");
}

TEST(ViewPathSwitch, BuildsTheNodesAndTellsOfIt) {
  inFreshProcess([] {
    const std::string long_node = "E:\\" + std::string(3000, 'x');
    const ScopedEnv nodes("NVPATH", "c:/work/x/../p:D:\\b;;" + long_node + ';');
    const ScopedEnv debug("TWK_VP_DEBUG", "1");
    const ScopedEnv slow("TWK_VP_SLOW", "1");
    EXPECT_THAT(
        stderrOf([] { gen_viewpathing(kViewPathFast); }),
        AllOf(HasSubstr("Disabling FAST viewpathing mode \n\tbecause environment variable (TWK_VP_SLOW) is set."),
              HasSubstr("Viewpathing support is ON (SLOW)."), HasSubstr("Adding viewpath node 2: D:\\b"),
              HasSubstr("Using alternate root: c:/work/x/../p")));
    EXPECT_THAT(gen_viewpath_nodes.nodes, ElementsAre("C:\\work\\p", "D:\\b", "", long_node));

    EXPECT_EQ(taken(V_node_relative("c:/WORK/p//src/x.txt")), "src/x.txt");
    EXPECT_EQ(taken(V_node_relative("c:/work/x/../p")), ".");
    EXPECT_EQ(V_node_relative("C:/work/proj/x.txt"), nullptr);
    EXPECT_EQ(V_node_relative("C:/work"), nullptr);

    EXPECT_THAT(stderrOf([] { gen_viewpathing(3); }),
                AllOf(HasSubstr("Illegal viewpath option passed to gen_viewpathing"), HasSubstr("support is OFF.")));
    EXPECT_FALSE(V_is_active());
  });
}

TEST(ViewPathSwitch, ObeysTheEnvironment) {
  inFreshProcess([] {
    const ScopedEnv nodes("NVPATH", "c:/x/../p");
    {
      const ScopedEnv off("TWK_VP_OFF", "1");
      gen_viewpathing(kViewPathFast);
      EXPECT_FALSE(V_is_active());
    }
    const ScopedEnv no_alternate_root("TWK_VP_XSW", "11");
    EXPECT_EQ(stderrOf([] { gen_viewpathing(kViewPathFast); }), "");
    EXPECT_TRUE(V_is_active());
    EXPECT_EQ(V_node_relative("c:/x/../p"), nullptr);
  });
}

TEST(ViewPathSwitch, ASwitchSetToNothingStillCounts) {
  if (kOnWindows) GTEST_SKIP() << "the runtime removes a variable that is set to nothing";
  inFreshProcess([] {
    const ScopedEnv nodes("NVPATH", "c:/p");
    {
      const ScopedEnv off("TWK_VP_OFF", "");
      gen_viewpathing(kViewPathFast);
      EXPECT_FALSE(V_is_active());
    }
    const ScopedEnv debug("TWK_VP_DEBUG", "");
    const ScopedEnv slow("TWK_VP_SLOW", "");
    EXPECT_THAT(stderrOf([] { gen_viewpathing(kViewPathFast); }),
                AllOf(HasSubstr("because environment variable (TWK_VP_SLOW) is set."),
                      HasSubstr("Viewpathing support is ON (SLOW).")));
    EXPECT_TRUE(V_is_active());
    EXPECT_TRUE(gen_viewpath_nodes.slow);
  });
}

TEST(ViewPathSwitch, StaysOffWithoutNodes) {
  inFreshProcess([] {
    gen_viewpathing(kViewPathFast);
    EXPECT_FALSE(V_is_active());
    EXPECT_EQ(taken(V_resolve("^/x", kViewModify)), "^/x");
  });
}

}  // namespace
