#include "shared/text/compare.h"

#include <gtest/gtest.h>

namespace {

TEST(Compare, NullEqualsOnlyNull) {
  for (const auto equal : {gen_streq, gen_strequal, gen_strequal2}) {
    EXPECT_TRUE(equal(nullptr, nullptr));
    EXPECT_FALSE(equal("", nullptr));
    EXPECT_FALSE(equal(nullptr, ""));
  }
  EXPECT_FALSE(gen_strneq("a", nullptr, 0));
  EXPECT_TRUE(gen_strnequal(nullptr, nullptr, 3));
}

TEST(Compare, OnlyAsciiLettersFold) {
  EXPECT_FALSE(gen_streq("Make", "make"));
  EXPECT_TRUE(gen_strequal("Make", "mAKE"));
  EXPECT_FALSE(gen_strequal("[@", "{`"));
  EXPECT_FALSE(gen_strequal("\xC9", "\xE9"));
}

TEST(Compare, BoundedEqualityStopsAtTheBoundOrACommonEnd) {
  EXPECT_TRUE(gen_strneq("abcX", "abcY", 3));
  EXPECT_FALSE(gen_strneq("abcX", "abcY", 4));
  EXPECT_FALSE(gen_strneq("ab", "abc", 5));
  EXPECT_TRUE(gen_strneq("abc", "abc", 5));
  EXPECT_TRUE(gen_strnequal("ABx", "aby", 2));
}

TEST(Compare, Order) {
  EXPECT_EQ(gen_strcasecmp(nullptr, ""), 0);
  EXPECT_EQ(gen_strcasecmp("a", "Z"), -1);
  EXPECT_EQ(gen_strcasecmp("_", "A"), -1);  // letters fold downwards
  EXPECT_EQ(gen_strcasecmp("ab", "a"), 1);
  EXPECT_EQ(gen_strcasecmp("\xE9", "A"), -1);
  EXPECT_EQ(gen_strcasecmp("", "\xE9"), -1);
  EXPECT_GT(gen_strcmp("\xE9", "A"), 0);
  EXPECT_LT(gen_strcmp(nullptr, "a"), 0);
  EXPECT_EQ(gen_strncmp("abc", "abz", 2), 0);
  EXPECT_EQ(gen_strncmp("abc", "abz", 3), -1);
  EXPECT_EQ(gen_strncmp("a", "b", -1), 0);
  EXPECT_EQ(gen_strncasecmp("ABZ", "abc", 3), 1);
  EXPECT_EQ(gen_strncasecmp("a", "b", -1), 0);
}

TEST(Compare, PrefixesAndSuffixes) {
  for (const auto has : {gen_strprefix, gen_strcaseprefix, gen_strsuffix}) {
    EXPECT_TRUE(has(nullptr, nullptr));
    EXPECT_TRUE(has("a", ""));
    EXPECT_FALSE(has(nullptr, ""));
    EXPECT_FALSE(has("a", "aa"));
  }
  EXPECT_FALSE(gen_strprefix("File", "fi"));
  EXPECT_TRUE(gen_strcaseprefix("File", "fi"));
  EXPECT_TRUE(gen_strnprefix("!<ar", "!<arch>\n", 4));
  EXPECT_FALSE(gen_strnprefix("!<ar", "!<arch>\n", -1));
  EXPECT_TRUE(gen_strncaseprefix("ABCD", "ab", 9));
  EXPECT_TRUE(gen_strsuffix("file.txt", ".txt"));
  EXPECT_FALSE(gen_strsuffix("file.TXT", ".txt"));
}

}  // namespace
