#include "shared/text/char_class.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <typename Test>
std::string asciiWhere(Test test) {
  std::string members;
  for (int c = 0; c < 128; ++c) {
    if (test(c)) members += static_cast<char>(c);
  }
  return members;
}

TEST(CharClass, Members) {
  EXPECT_EQ(asciiWhere(gen_charclass_white), "\t\n ");
  EXPECT_EQ(asciiWhere(gen_charclass_op), "!&*+-/:<=>|");
  EXPECT_EQ(asciiWhere(gen_isslash), "/\\");
  EXPECT_EQ(asciiWhere(gen_isidentchar), "$0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  EXPECT_TRUE(gen_isidentchar('\xE9'));
  EXPECT_EQ(gen_charclass_white(0x100 + ' '), 2);
  EXPECT_EQ(gen_charclass_op('+'), 9);
  EXPECT_EQ(gen_charclass(0x100), -1);
  EXPECT_EQ(gen_charclass('_'), 0);
  EXPECT_EQ(gen_charclass('\n'), 2);
  EXPECT_EQ(gen_charclass('\r'), 3);
}

TEST(CharClass, TokenClassOfTheMiddleCharacter) {
  const struct {
    const char* text;
    int plain;
    int with_options;
  } cases[] = {
      {"a\0b", 0, 0}, {"\\x ", 1, 8},  {"a\\b", 13, 8}, {"(a)", 1, 1},   {"(_)", 1, 1},   {"( )", 2, 2},
      {"a-b", 9, 9},  {"a+b", 13, 13}, {"a/*", 13, 10}, {"//a", 13, 10}, {"a*/", 13, 10}, {"**a", 13, 13},
      {"t's", 1, 1},  {"_'s", 13, 13}, {"(;a", 3, 3},   {"a,b", 4, 4},   {"a()", 12, 12}, {"()a", 12, 12},
      {"a(b", 5, 5},  {"(.a", 5, 5},   {"({}", 5, 5},   {"a{b", 6, 6},   {"[.]", 7, 7},   {"a)b", 13, 13},
  };
  for (const auto& [text, plain, with_options] : cases) {
    EXPECT_EQ(gen_token_class(text[0], text[1], text[2], false, false), plain) << text;
    EXPECT_EQ(gen_token_class(text[0], text[1], text[2], true, true), with_options) << text;
  }
}

TEST(CharClass, LetterCase) {
  EXPECT_EQ(gen_strcase_kind("ABC1"), 0);
  EXPECT_EQ(gen_strcase_kind("abc"), 1);
  EXPECT_EQ(gen_strcase_kind("aBc"), 2);
  EXPECT_EQ(gen_strcase_kind("123"), 3);
  EXPECT_EQ(gen_strcase_kind(nullptr), 3);
}

}  // namespace
