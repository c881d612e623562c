#include "shared/text/char_tests.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The characters that pass, from signed and unsigned bytes alike.
std::string passing(bool (*test)(int)) {
  std::string found;
  for (int c = -128; c < 256; ++c) found.append(test(c), static_cast<char>(c));
  return found;
}

TEST(CharTests, KnowOnlyAscii) {
  EXPECT_EQ(passing(gen_isspace), "\t\n\f\r ");
  EXPECT_EQ(passing(gen_isalnum_ascii), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(passing([](int c) { return !gen_is_break_char(c) && !gen_isalnum_ascii(c); }),
            "!\"#$%&'()*+,-./:<=>?@[\\]^_`{|}~");
}

TEST(CharTests, JudgeWholeTexts) {
  EXPECT_TRUE(gen_isblankstr("") && gen_isblankstr(" \t"));
  EXPECT_FALSE(gen_isblankstr(nullptr) || gen_isblankstr(" \n"));
  EXPECT_EQ(gen_utf8_bom_len("\xEF\xBB\xBFx"), 3);
  EXPECT_EQ(gen_utf8_bom_len("\xEF\xBB") + gen_utf8_bom_len(nullptr), 0);
}

}  // namespace
