#include "shared/text/quoting.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/process.h"
#include "shared/text/tokenize.h"
#include "support/code_page_932.h"
#include "support/taken.h"

namespace {

TEST(Quoting, Escapes) {
  EXPECT_EQ(taken(gen_dquote("a\"b'\\\n")), "\"a\\\"b\\'\\\\\n\"");
  EXPECT_EQ(taken(gen_squote("")), "''");
  EXPECT_EQ(taken(gen_escape("\a\b\t\n\v\f\r\1\2\3")), R"(\a\b\t\n\v\f\r\1\2\3)");
  EXPECT_EQ(taken(gen_escape("\4\33\177")), "\4\33\177");
  EXPECT_EQ(gen_dquote(nullptr), nullptr);
}

TEST(Quoting, EveryByteSurvivesEscapingWhateverFollowsIt) {
  for (int byte = 1; byte < 256; ++byte) {
    for (const char next : {'0', '7', '8', 'a', '"', '\\'}) {
      const std::string text{static_cast<char>(byte), next};
      const OwnedString quoted(gen_escape_quoted(text.c_str(), '"', true));
      ASSERT_EQ(taken(gen_unquote(quoted.get())), text) << quoted.get();
    }
  }
}

TEST(Quoting, DecodesOneEscape) {
  const struct {
    const char* text;
    char value;
    int consumed;
  } cases[] = {
      {"ab", 'a', 1},      {R"(\1011)", 'A', 4}, {R"(\18)", 1, 2},   {R"(\777)", '\xFF', 4}, {R"(\x4a1)", 'J', 4},
      {R"(\xg)", '\0', 2}, {R"(\q)", 'q', 2},    {R"(\v)", '\v', 2}, {"\\", '\0', 1},
  };
  for (const auto& [text, value, consumed] : cases) {
    const char* cursor = text;
    EXPECT_EQ(gen_unescape_char(&cursor), value) << text;
    EXPECT_EQ(cursor - text, consumed) << text;
  }
}

TEST(Quoting, Unquotes) {
  EXPECT_EQ(taken(gen_unquote(R"('a\t'')")), R"(a\t')");
  EXPECT_EQ(taken(gen_unquote("'abc")), "abc");
  EXPECT_EQ(taken(gen_unquote("'")), "");
  EXPECT_EQ(taken(gen_unquote(R"(a\t)")), R"(a\t)");
  EXPECT_EQ(taken(gen_unquote_all(R"("x"y\"')")), R"(xy"')");
  EXPECT_EQ(taken(gen_unquote_all(R"(a"\t\)")), "a\"\t");
  EXPECT_EQ(taken(gen_strip_squotes(R"(a'"\n)")), "a\"\n");
  EXPECT_EQ(taken(gen_strip_dquotes(R"(a'"\n)")), "a'\n");
  EXPECT_EQ(taken(gen_strip_unescape(R"(a-\n)", '-', false)), R"(a\n)");
  for (const auto decode : {gen_unquote, gen_unquote_all, gen_unescape}) EXPECT_EQ(decode(nullptr), nullptr);
}

TEST(Quoting, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(taken(gen_quote_if_needed("a'\tb", true)), "a'\tb");
  EXPECT_EQ(taken(gen_quote_if_needed("a\"b", true)), R"("a\"b")");
  EXPECT_EQ(taken(gen_quote_if_needed("a \\b", false)), R"('a \b')");
  EXPECT_EQ(gen_quote_if_needed(nullptr, false), nullptr);

  for (const char* word : {"", "a \"", "a\r", "f(", "a;", "it's"}) EXPECT_EQ(gen_quote_char_for(word), '"') << word;
  for (const char* word : {"plain", "'\"", "`a b`"}) EXPECT_EQ(gen_quote_char_for(word), '\0') << word;
  EXPECT_EQ(gen_quote_char_for("a\""), '\'');
}

// In code page 932 the second byte of ソ (83 5C) and 表 (95 5C) is not a backslash.
TEST(Quoting, ACharacterOfTwoBytesIsTakenWhole) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\\x83\x5c\x83\x74\x83\x67\\x.cmd", R"('C:\\)"
                                              "\x83\x5c\x83\x74\x83\x67"
                                              R"(\\x.cmd')"},
      {"\x95\x5c'", "'\x95\x5c\\''"},
      {"\x95\x5cn\x95\x5c\"", "'\x95\x5cn\x95\x5c\\\"'"},
      // A lead byte without a second byte, which a backslash or a quote after it would become.
      {"a \x95", R"('a \225')"},
      {"\x95\"\x95\n", R"('\225\"\225)"
                       "\n'"},
  };
  for (const auto& [text, quoted] : cases) {
    EXPECT_EQ(escapeQuoted(text, '\'', false, isLeadByteOf932), quoted) << testing::PrintToString(text);
    EXPECT_EQ(stripUnescape(quoted.c_str(), '\'', true, isLeadByteOf932), text) << testing::PrintToString(quoted);
  }
  // An escaped character of two bytes is that character.
  EXPECT_EQ(stripUnescape("\\\x95\x5cn", '\0', true, isLeadByteOf932), "\x95\x5cn");
  EXPECT_EQ(stripUnescape("\x95\x5cn", '\0', false, isLeadByteOf932), "\x95\x5cn");
  // Where no byte leads one, each is a character.
  EXPECT_EQ(escapeQuoted("\x95\x5c", '"', false, isNoLeadByte), "\"\x95\\\\\"");
  EXPECT_EQ(stripUnescape("\x95\x5cn", '\0', true, isNoLeadByte), "\x95\n");
}

// Under Wine it runs in code page 932 too.
TEST(Quoting, TheSystemsCodePageTellsWhatACharacterIs) {
  if (!platform::isLeadByte(0x95)) GTEST_SKIP() << "The code page has no character 95 5C.";
  EXPECT_EQ(taken(gen_squote("C:\\\x95\x5c")), R"('C:\\)"
                                               "\x95\x5c'");
  EXPECT_EQ(taken(gen_unquote(R"("C:\\)"
                              "\x95\x5c\"")),
            "C:\\\x95\x5c");
  EXPECT_TRUE(gen_needs_quotes("\x95\x5c \x95\x5c"));
  // Its last character is no backquote: 83 60 is one of two bytes.
  EXPECT_EQ(gen_quote_char_for("`a b\x83\x60"), '"');
  char* word = nullptr;
  const char* rest = nullptr;
  gen_next_word("\"\x95\x5c\" b", &word, &rest);
  EXPECT_EQ(taken(word), "\x95\x5c");
  EXPECT_STREQ(rest, "b");
}

}  // namespace
