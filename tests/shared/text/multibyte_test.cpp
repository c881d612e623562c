#include "shared/text/multibyte.h"

#include <gmock/gmock.h>

#include <array>
#include <clocale>

#include "shared/format/printf.h"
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

}  // namespace
