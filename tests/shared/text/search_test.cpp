#include "shared/text/search.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/text/tokenize.h"
#include "shared/text/url.h"
#include "support/taken.h"

namespace {

TEST(Search, FindsTheFirstOrLastOccurrence) {
  const char* hay = "aXbxaXc";
  EXPECT_EQ(gen_strstr(hay, "x"), hay + 3);
  EXPECT_EQ(gen_strcasestr(hay, "x"), hay + 1);
  EXPECT_EQ(gen_strrstr(hay, "aXb"), hay);
  EXPECT_EQ(gen_strrstr(hay, "x"), hay + 3);
  EXPECT_EQ(gen_strcaserstr(hay, "x"), hay + 5);
  for (const auto search : {gen_strstr, gen_strcasestr, gen_strrstr, gen_strcaserstr}) {
    EXPECT_EQ(search("ab", "abc"), nullptr);
    EXPECT_EQ(search(nullptr, "a"), nullptr);
    EXPECT_EQ(search("a", nullptr), nullptr);
  }
}

TEST(Search, EachHasItsOwnRuleForAnEmptyNeedle) {
  const char* hay = "abc";
  EXPECT_EQ(gen_strstr(hay, ""), nullptr);
  EXPECT_EQ(gen_strcasestr(hay, ""), hay);
  EXPECT_EQ(gen_strcasestr("", ""), nullptr);
  EXPECT_EQ(gen_strrstr(hay, ""), hay + 3);
}

TEST(Wildmatch, MatchesExactlyTheCountedText) {
  const struct {
    const char* pattern;
    const char* text;
    int len;
    bool matches;
  } cases[] = {
      {"a?c", "abc", 3, true}, {"ab", "abc", 3, false},      {"ab", "abc", 2, true},        {"abc", "abc", 2, false},
      {"*", "", 0, true},      {"?", "", 0, false},          {"*", "*x", 2, true},          {"a*c", "a*bc", 4, true},
      {"A*", "abc", 3, false}, {"*ab*c", "aabxcc", 6, true}, {"*ab*c", "aabxcd", 6, false}, {"*", "a", -1, false},
  };
  for (const auto& [pattern, text, len, matches] : cases) {
    EXPECT_EQ(gen_wildmatch(pattern, text, len, true), matches) << pattern << " against " << text;
  }
  EXPECT_TRUE(gen_wildmatch("A*", "abc", 3, false));
  EXPECT_FALSE(gen_wildmatch("[", "{", 1, false));
}

TEST(Wildmatch, ManyStarsDoNotHangIt) {
  const std::string text(500, 'a');
  EXPECT_FALSE(gen_wildmatch("*a*a*a*a*a*a*a*a*a*a*a*a*b", text.c_str(), 500, true));
}

TEST(Tokenize, StrtokSkipsEmptyFields) {
  char text[] = ",;a,b";
  char* rest = text;
  EXPECT_STREQ(gen_strtok(rest, ",;", &rest), "a");
  EXPECT_STREQ(gen_strtok(rest, ",;", &rest), "b");
  EXPECT_EQ(rest, nullptr);
  EXPECT_EQ(gen_strtok(rest, ",;", &rest), nullptr);
  char separators[] = ",,";
  EXPECT_EQ(gen_strtok(separators, ",", nullptr), nullptr);
  EXPECT_STREQ(gen_strtok(separators, "", nullptr), ",,");
}

TEST(Tokenize, StrsepKeepsThem) {
  char text[] = "a,,b,";
  char* rest = text;
  for (const char* field : {"a", "", "b"}) EXPECT_STREQ(gen_strsep(rest, ",", &rest), field);
  EXPECT_EQ(gen_strsep(rest, ",", &rest), nullptr);
  EXPECT_EQ(rest, text + 5);
  EXPECT_EQ(gen_strsep(text, "", &rest), nullptr);
  EXPECT_EQ(rest, nullptr);
}

TEST(Tokenize, NextWord) {
  const struct {
    const char* line;
    const char* word;
    const char* rest;
  } cases[] = {
      {R"("my prog" -x)", "my prog", "-x"},
      {"a\tb  c", "a\tb", " c"},
      {R"(a\" b)", R"(a\")", "b"},
      {R"("a\\" b)", R"(a\\)", "b"},
      {R"("""a""")", R"("a")", nullptr},
      {R"(")", "", nullptr},
      {R"(""")", "", nullptr},
      {"", "", nullptr},
  };
  for (const auto& expected : cases) {
    char* word = nullptr;
    const char* rest = "unset";
    gen_next_word(expected.line, &word, &rest);
    EXPECT_EQ(taken(word), expected.word) << expected.line;
    EXPECT_STREQ(rest, expected.rest) << expected.line;
  }
}

TEST(Url, Parts) {
  EXPECT_TRUE(gen_isurl("scheme://host/x"));
  for (const char* other : {"c:/x://y", "a/b://c", "a:b", ""}) EXPECT_FALSE(gen_isurl(other)) << other;
  EXPECT_FALSE(gen_isurl(nullptr));
  EXPECT_EQ(taken(gen_url_scheme("ftp://h:21/p")), "ftp");
  EXPECT_EQ(taken(gen_url_host("ftp://h:21/p")), "h:21");
  EXPECT_STREQ(gen_url_path("ftp://h:21/p"), "/p");
  EXPECT_STREQ(gen_url_path("ftp://h"), "");
  EXPECT_EQ(gen_url_scheme("h/p"), nullptr);
  EXPECT_EQ(gen_url_host("h/p"), nullptr);
  EXPECT_EQ(gen_url_path("h/p"), nullptr);
}

}  // namespace
