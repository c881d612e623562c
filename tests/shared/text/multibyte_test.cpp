#include "shared/text/multibyte.h"

#include <gmock/gmock.h>

#include <array>
#include <clocale>

#include "shared/format/printf.h"
#include "support/code_page_932.h"
#include "support/fresh_process.h"
#include "support/system.h"
#include "support/taken.h"

namespace {

using testing::ElementsAre;

std::array<int, 3> offsets(const char* text, int n) {
  return {gen_mb_last_off(text, n), gen_mb_at_off(text, n), gen_mb_next_off(text, n)};
}

TEST(Multibyte, FindsBoundariesInPlainText) {
  EXPECT_THAT(offsets("abcdef", 3), ElementsAre(2, 3, 4));
  EXPECT_THAT(offsets("abcdef", 0), ElementsAre(0, 0, 1));
  EXPECT_THAT(offsets("abcdef", -4), ElementsAre(0, 0, 1));
  EXPECT_THAT(offsets("ab", 2), ElementsAre(1, 2, 2));
  EXPECT_THAT(offsets("ab", 50), ElementsAre(2, 2, 2));
  EXPECT_THAT(offsets("abcdefghijklmnopqrstuvwxyz", 20), ElementsAre(19, 20, 21));
  EXPECT_THAT(offsets(nullptr, 1), testing::Each(-0x10000000));
  EXPECT_EQ(gen_mb_at_idx("abcdefghijklmnopqrstuvwxyz", 20), 20);
  EXPECT_EQ(gen_mb_at(nullptr, 1), nullptr);
}

TEST(Multibyte, NeverSplitsACharacterOfTheLocale) {
  inFreshProcess([] {
    ASSERT_NE(gen_setlocale(LC_CTYPE, kOnWindows ? "Japanese_Japan.932" : "C.UTF-8"), nullptr);
    EXPECT_EQ(gen_mb_cur_max(), static_cast<int>(MB_CUR_MAX));
    const std::string alpha = kOnWindows ? "\x83\xBF" : "\xCE\xB1";
    const std::string word = "ab" + alpha + "c";
    const char* text = word.c_str();
    EXPECT_THAT(offsets(text, 3), ElementsAre(1, 2, 4));
    EXPECT_THAT(offsets(text, 4), ElementsAre(2, 4, 5));
    EXPECT_THAT((std::array{gen_mb_last_idx(text, 3), gen_mb_at_idx(text, 3), gen_mb_next_idx(text, 3)}),
                ElementsAre(1, 2, 3));
    EXPECT_THAT((std::array{gen_mb_last_len(text, 4), gen_mb_at_len(text, 4), gen_mb_next_len(text, 1)}),
                ElementsAre(2, 1, 2));
    EXPECT_EQ(gen_mblen(alpha.substr(0, 1).c_str()), 1);
    EXPECT_EQ(taken(gen_mbs_reverse(text)), "c" + alpha + "ba");
    EXPECT_EQ(taken(gen_asprintf("%.3ls", u"\u03B1\u03B1")), alpha);

    EXPECT_NE(gen_setlocale(LC_CTYPE, nullptr), nullptr);
    EXPECT_NE(gen_mb_cur_max(), 8);
    EXPECT_EQ(gen_setlocale(LC_CTYPE, "no such locale"), nullptr);
    EXPECT_EQ(gen_mb_cur_max(), 8);
  });
}

// Read from its middle, such a run makes other characters (code page 932) or none (UTF-8). The locale may also have
// been set without the library, after it had set one with shorter characters.
TEST(Multibyte, NorOneInALongRunOfThem) {
  for (const bool behind_its_back : {false, true}) {
    inFreshProcess([behind_its_back] {
      const char* locale = kOnWindows ? "Japanese_Japan.932" : "C.UTF-8";
      if (behind_its_back) {
        ASSERT_NE(gen_setlocale(LC_CTYPE, "C"), nullptr);
        ASSERT_NE(std::setlocale(LC_CTYPE, locale), nullptr);
      } else {
        ASSERT_NE(gen_setlocale(LC_CTYPE, locale), nullptr);
      }
      const std::string character = kOnWindows ? "\x88\x9F" : "\xF0\x9F\x98\x80";
      const auto size = static_cast<int>(character.size());
      EXPECT_EQ(gen_mblen(character.c_str()), size);
      std::string run;
      for (int i = 0; i < 8; ++i) run += character;
      for (int n = size; n < std::ssize(run); ++n) {
        const int start = n - n % size;
        EXPECT_THAT(offsets(run.c_str(), n), ElementsAre(start - size, start, start + size)) << n;
      }
    });
  }
}

TEST(Multibyte, NullAndEmptyTextsHaveTheirOwnAnswers) {
  EXPECT_EQ(gen_mblen(nullptr), -1);
  EXPECT_EQ(gen_mblen(""), 0);
  EXPECT_EQ(gen_mbs_reverse(""), nullptr);
  EXPECT_EQ(gen_wcslen16(nullptr), 0);
  EXPECT_EQ(gen_put_u16(nullptr, 1), nullptr);
  char16_t units[3] = {};
  gen_put_u16(gen_put_u16(units, 0x12345), 'a');
  EXPECT_EQ(units[0], 0x2345);
  EXPECT_EQ(gen_wcslen16(units), 2);
}

// ポート and データ in code page 932: the second bytes of ポ and タ are those of '|' and '^'.
TEST(Multibyte, OnlyAWholeCharacterIsFound) {
  const struct {
    std::string text;
    size_t from;
    size_t found;
  } cases[] = {
      {"\x83\x7c\x81\x5b\x83\x67", 0, std::string::npos},
      {"\x83\x66\x81\x5b\x83\x5e", 0, std::string::npos},
      {"\x83\x5e^", 0, 2},
      {"a|\x83\x7c", 0, 1},
      {"a|\x83\x7c|", 2, 4},
      {"\x83", 0, std::string::npos},  // a lead byte at the end is a character of its own
      {"\x83|", 0, std::string::npos},
      {"\x83\x83|", 0, 2},
  };
  for (const auto& [text, from, found] : cases) {
    EXPECT_EQ(findCharacter(text, "|^", from, isLeadByteOf932), found) << testing::PrintToString(text);
  }
  EXPECT_EQ(findCharacter("\x83|", "|^", 0, isNoLeadByte), 1);

  EXPECT_EQ(characterLength("\x95\x5c", 0, isLeadByteOf932), 2);
  EXPECT_EQ(characterLength("\x95", 0, isLeadByteOf932), 1);
  EXPECT_EQ(characterLength("\x95\n", 0, isLeadByteOf932), 1);  // no second byte is below 0x40
  EXPECT_EQ(characterLength("\x95\x40", 0, isLeadByteOf932), 2);
  EXPECT_EQ(characterLength("\x95\x5c", 0, isNoLeadByte), 1);
  EXPECT_EQ(characterLength("\\\x95\x5c", 0, isLeadByteOf932), 1);
}

// In UTF-8 no later byte is an ASCII one, so that a character of the locale may be taken whole too.
TEST(Multibyte, ACharacterOfTheLocaleIsTakenWhole) {
  inFreshProcess([] {
    ASSERT_NE(gen_setlocale(LC_CTYPE, kOnWindows ? "Japanese_Japan.932" : "C.UTF-8"), nullptr);
    const std::string alpha = kOnWindows ? "\x83\xBF" : "\xCE\xB1";
    EXPECT_EQ(characterLength(alpha + "b", 0, isNoLeadByte), 2);
    EXPECT_EQ(characterLength((alpha + "b").c_str(), isNoLeadByte), 2);
    EXPECT_EQ(characterLength(alpha.substr(0, 1), 0, isNoLeadByte), 1);
  });
}

}  // namespace
