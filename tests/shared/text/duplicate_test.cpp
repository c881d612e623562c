#include "shared/text/duplicate.h"

#include <gtest/gtest.h>

#include "shared/text/concatenate.h"
#include "shared/text/string_array.h"
#include "support/taken.h"

namespace {

TEST(Duplicate, BoundsAndNull) {
  const char unterminated[] = {'a', 'b'};
  EXPECT_EQ(taken(gen_strndup(unterminated, 2)), "ab");
  EXPECT_EQ(taken(gen_strndup("abc", 10)), "abc");
  EXPECT_EQ(taken(gen_strndup("abc", 0)), "");
  EXPECT_EQ(gen_strndup("abc", -1), nullptr);
  EXPECT_EQ(gen_strndup(nullptr, 1), nullptr);
  EXPECT_EQ(gen_strdup(nullptr), nullptr);
  EXPECT_EQ(taken(gen_strupper("a1z{\xE9")), "A1Z{\xE9");
  EXPECT_EQ(taken(gen_strlower("A1Z[\xC9")), "a1z[\xC9");
  EXPECT_EQ(gen_strlower(nullptr), nullptr);
}

TEST(Duplicate, ASlotCanBeAssignedFromItsOwnText) {
  char* slot = gen_strdup("abcdef");
  const char* before = slot;
  gen_strassign(&slot, slot);
  EXPECT_EQ(slot, before);
  gen_strassign(&slot, slot + 1);
  gen_strnassign(&slot, slot, 3);
  EXPECT_EQ(taken(slot), "bcd");
}

TEST(Concatenate, NullRules) {
  EXPECT_EQ(gen_strcat2(nullptr, nullptr), nullptr);
  EXPECT_EQ(gen_strcat2("", nullptr), nullptr);
  EXPECT_EQ(taken(gen_strcat2(nullptr, "")), "");
  EXPECT_EQ(taken(gen_strcat2("a", nullptr)), "a");
  EXPECT_EQ(taken(gen_strncat2("ab", "cdef", 2)), "abcd");
  EXPECT_EQ(taken(gen_strncat2("ab", "cdef", -1)), "ab");
  EXPECT_EQ(gen_strncat2("", "cdef", -1), nullptr);
  EXPECT_EQ(taken(gen_strcat3("a", nullptr, "c")), "ac");
  EXPECT_EQ(gen_strcat3(nullptr, "", nullptr), nullptr);
  EXPECT_EQ(taken(gen_strcat4(nullptr, nullptr, nullptr, nullptr)), "");
}

TEST(Concatenate, SeparatorsAndNumbers) {
  EXPECT_EQ(taken(gen_strcat_sep("", '/', "b")), "/b");
  EXPECT_EQ(taken(gen_strcat_sep("a", '/', "")), "a/");
  EXPECT_EQ(taken(gen_strcat_sep(nullptr, '/', "b")), "b");
  EXPECT_EQ(taken(gen_strcat_sep("a", '/', nullptr)), "a");
  EXPECT_EQ(taken(gen_strcat_sep("a", '\0', "b")), "ab");
  EXPECT_EQ(taken(gen_strcat_int(nullptr, 7)), "7");
  EXPECT_EQ(taken(gen_strcat_sep_long("n", '=', INT32_MIN)), "n=-2147483648");
}

TEST(Concatenate, TheFreeingTwinsChainAndMayReadTheirFirstArgument) {
  char* s = gen_strcat2_free(nullptr, "x");
  s = gen_strcat3_free(s, "-", s);
  s = gen_strncat2_free(s, s, 2);
  s = gen_strcat_int_free(s, -5);
  s = gen_strcat_sep_long_free(s, ':', 6);
  s = gen_strcat_sep_free(s, ' ', "");
  s = gen_strcat4_free(s, "2", "3", "4");
  s = gen_strcat5_free(s, "2", "3", "4", "5");
  s = gen_strcat6_free(s, "2", "3", "4", "5", "6");
  s = gen_strcat7_free(s, "2", "3", "4", "5", "6", "7");
  s = gen_strcat8_free(s, "2", "3", "4", "5", "6", "7", "8");
  s = gen_strcat9_free(s, "2", "3", "4", "5", "6", "7", "8", "9");
  EXPECT_EQ(taken(s), "x-xx--5:6 234234523456234567234567823456789");
}

TEST(StringArray, AddsFindsAndFrees) {
  char** strings = nullptr;
  int count = 0;
  EXPECT_EQ(gen_strarray_add(&strings, &count, nullptr), nullptr);
  EXPECT_STREQ(gen_strarray_add(&strings, &count, "ABC"), "ABC");
  EXPECT_STREQ(gen_strarray_addn(&strings, &count, "abcdef", 3), "abc");
  EXPECT_EQ(gen_string_index(strings, count, "abc", false), 1);
  EXPECT_EQ(gen_string_index(strings, count, "abc", true), 2);
  EXPECT_EQ(gen_string_index(strings, count, "ab", false), -1);
  EXPECT_EQ(gen_string_index(strings, count, nullptr, true), -1);
  gen_strarray_free(&strings, &count);
  EXPECT_EQ(strings, nullptr);
  EXPECT_EQ(count, 0);
}

TEST(StringArray, CopiesUpToTheFirstNull) {
  const char* source[] = {"a", "b", nullptr};
  char** copy = nullptr;
  int count = 0;
  gen_strarray_copy(&copy, &count, source, -1, true);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(copy[1], "b");
  EXPECT_NE(copy[1], source[1]);
  EXPECT_EQ(copy[2], nullptr);
  gen_strarray_free(&copy, &count);

  count = 9;
  gen_strarray_copy(&copy, &count, nullptr, 3, true);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(count, 0);
}

}  // namespace
