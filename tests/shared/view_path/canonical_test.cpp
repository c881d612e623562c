#include "shared/view_path/canonical.h"

#include <gmock/gmock.h>

#include <string>

#include "support/stderr_of.h"

namespace {

std::string canonical(char* (*function)(char*), std::string path) {
  path.push_back('\0');
  return function(path.data());
}

TEST(Canonical, RemovesDotsAndSeparators) {
  for (const auto& [path, expected] : {std::pair{"a/b/../c", "a/c"},
                                       {"./a", "a"},
                                       {"a//b/", "a/b"},
                                       {"x/..", "."},
                                       {"a/../../b", "../b"},
                                       {"/x/..", "/"},
                                       {"", "."},
                                       {"/../a", "/../a"},
                                       {"a\\..", "a\\.."}}) {
    EXPECT_EQ(canonical(V_compath, path), expected) << path;
  }
  for (const auto& [path, expected] : {std::pair{"/a/../b", "/b"},
                                       {"/x/..", "/"},
                                       {"/a/b/./../c", "/a/c"},
                                       {"/../a", "/a"},
                                       {"/a/./b/..//c/", "/a/b/../c"}}) {
    EXPECT_EQ(canonical(V2_compath, path), expected) << path;
  }
}

TEST(Canonical, TakesAtMost128Components) {
  std::string path;
  for (int i = 0; i < 128; ++i) path += "/a";
  EXPECT_EQ(canonical(V_compath, path + '/'), path);
  EXPECT_THAT(stderrOf([&] { canonical(V2_compath, path + "/b"); }),
              testing::HasSubstr("[V2_compath]: too many directory components for \"/a/a"));
}

TEST(Canonical, ConcatenatesIntoABuffer) {
  char buffer[4] = "a";
  V_strcat_into(buffer, buffer, "", "/b", nullptr);
  EXPECT_STREQ(buffer, "a/b");
}

}  // namespace
