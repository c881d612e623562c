#include <gtest/gtest.h>

#include <string>

#include "shared/config_files/config_text.h"
#include "shared/text/duplicate.h"
#include "support/taken.h"

namespace {

TEST(ConfigText, ScannersStopWhereTheirItemEnds) {
  const struct {
    const char* (*scan)(const char*);
    const char* text;
    const char* rest;
  } cases[] = {
      {ut_skip_blanks, " \t\nx", "\nx"},
      {ut_trim_blanks, "a b \t", " \t"},
      {ut_trim_blanks, "  ", "  "},
      {ut_find_comment, R"(a "#'" '#"' "\"#"  # c)", "  # c"},
      {ut_find_comment, R"(a \# b)", "# b"},
      {ut_find_comment, "'open # \\", ""},
      {ut_word_end, "a/1_b.c", ".c"},
      {ut_word_end, R"("a\"b")", "b\""},
      {ut_word_end, "\"a\nb\"", "\nb\""},
      {ut_ident_end, "_a1/b", "/b"},
      {ut_ident_end, "1a", "1a"},
      {ut_number_end, "0179", "9"},
      {ut_hex_end, "1fg", "g"},
      {ut_sized_number_end, "4KK", "K"},
      {ut_sized_number_end, "4k", "k"},
      {ut_sized_number_end, "K", "K"},
      {ut_string_end, R"("a\"b"c)", "c"},
      {ut_string_end, "\"a\\", ""},
      {ut_string_end, "a\"", "a\""},
  };
  for (const auto& [scan, text, rest] : cases) EXPECT_STREQ(scan(text), rest) << text;
  EXPECT_EQ(ut_parse_hex("1f", nullptr), 31u);
  EXPECT_EQ(ut_parse_sized_number("2M", nullptr), 2097152u);
}

TEST(ConfigText, Copies) {
  const char* end = nullptr;
  EXPECT_EQ(taken(ut_copy_word("\"a b\"c", &end)), "a b");
  EXPECT_STREQ(end, "c");
  EXPECT_EQ(taken(ut_copy_word("\"open", nullptr)), "open");
  EXPECT_EQ(taken(ut_copy_word("\"", nullptr)), "");
  EXPECT_EQ(taken(ut_copy_ident("1a", nullptr)), "");
  EXPECT_EQ(taken(ut_copy_string("a", nullptr)), std::nullopt);
}

TEST(ConfigText, Unquoting) {
  const std::pair<const char*, const char*> cases[] = {
      {R"("\a\b\f\n\r\t\v\"\'\?\\"rest)", "\a\b\f\n\r\t\v\"'?\\"},
      {R"("\1011\18\377\4")", "A1\0018\3774"},
      {R"("\x414\xAg\q")", "A4\ngq"},
      {R"("a\xz")", "a"},
      {R"("open\)", "open\\"},
  };
  for (const auto& [quoted, text] : cases) EXPECT_EQ(taken(ut_copy_string(quoted, nullptr)), text) << quoted;
}

TEST(ConfigText, Quoting) {
  EXPECT_EQ(taken(ut_quote_string("\a\b\t\n\v\f\r\"'\\?")), R"("\a\b\t\n\v\f\r\"\'\\?")");
  EXPECT_EQ(taken(ut_quote_string("\3\4")), "\"\\\3\4\"");
  EXPECT_EQ(taken(ut_quote_string(nullptr)), std::nullopt);
}

TEST(ConfigText, ReplacementsAreNotSearchedAgain) {
  EXPECT_EQ(taken(ut_replace_all(gen_strdup("aaabaa"), "aa", "<aa>")), "<aa>ab<aa>");
  EXPECT_EQ(taken(ut_replace_all(gen_strdup("a"), "a", nullptr)), "a");
  EXPECT_EQ(taken(ut_replace_all(gen_strdup("a"), "", "b")), "a");
}

}  // namespace
