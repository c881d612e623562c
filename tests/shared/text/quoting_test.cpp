#include "shared/text/quoting.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
