/*
 * Checks how relative, home and drive paths become absolute, with separators and dots normalized.
 * A fresh process keeps the changed working directory and HOME away from other tests.
 */
#include "shared/directories/absolute_path.h"

#include <gtest/gtest.h>

#include "support/fresh_process.h"
#include "support/scoped_env.h"
#include "support/taken.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace {

TEST(AbsolutePath, JoinsTheWorkingOrTheHomeDirectory) {
  inFreshProcess([] {
    const TempDir dir;
    const ScopedWorkingDirectory inside(dir.native());
    const ScopedEnv home("HOME", "c:/home/.");
    EXPECT_EQ(taken(gen_abspath("~")), "C:\\home");
    EXPECT_EQ(taken(gen_abspath("~//x")), "C:\\home\\x");
    // Only a tilde that stands alone or before a separator means the home directory.
    EXPECT_EQ(taken(gen_abspath("~x")), dir.path("~x"));
    EXPECT_EQ(taken(gen_abspath("d:/a/../b")), "D:\\b");
    // A URL stays as it is, dots included.
    EXPECT_EQ(taken(gen_abspath("ftp://host/../a")), "ftp://host/../a");
    EXPECT_EQ(taken(gen_abspath("")), "");

    EXPECT_EQ(taken(gen_resolve_path("D:/base", "../x")), "D:\\x");
    EXPECT_EQ(taken(gen_resolve_path("D:/base", "~/x")), "C:\\home\\x");
    // A path that starts with a separator does not take the drive of the base.
    EXPECT_EQ(taken(gen_resolve_path("D:/base", "/a/./b")), "\\a\\b");
    EXPECT_EQ(taken(gen_resolve_path(nullptr, "x")), dir.path("x"));
    EXPECT_EQ(gen_resolve_path("D:/base", nullptr), nullptr);
  });
}

}  // namespace
