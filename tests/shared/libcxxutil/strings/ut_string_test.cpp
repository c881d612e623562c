/*
 * Pins down UTString, whose copies share their text until one of them changes. Null and empty
 * strings are told apart, edits are compared with std::string, and arguments may point into the
 * string being changed. Since an edit may work in place or move the text, the sharing and aliasing
 * cases run through forEachForm, which supplies the same text in three states of storage.
 */
#include "shared/libcxxutil/strings/ut_string.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/process.h"

namespace {

// The same text as a plain string, as a full builder and as a builder with room to spare.
void forEachForm(const std::string& text, const std::function<void(UTString&)>& check) {
  UTString plain(text);
  check(plain);

  UTString roomy;
  roomy.extend(1000);
  // Empties the string but keeps the room gained by extend, so later changes can happen in place.
  roomy.erase(0, -1);
  roomy.append(text);
  check(roomy);

  UTString tight;
  tight.append(text);
  check(tight);
}

TEST(UTString, NullAndEmptyDifferOnlyInIsNull) {
  const UTString null;
  const UTString empty("");
  EXPECT_TRUE(UTString(null).isNull());
  EXPECT_TRUE(UTString(nullptr, 3).isNull());
  EXPECT_FALSE(empty.isNull());
  EXPECT_FALSE(UTString("\0a", 2).isNull());
  // A view counts as empty even when its data pointer is null, unlike a null pointer with a
  // length.
  EXPECT_FALSE(UTString(std::string_view()).isNull());
  EXPECT_STREQ(null.c_str(), "");
  EXPECT_EQ(null.textOrNull(), nullptr);
  EXPECT_TRUE(null == empty && empty == nullptr && null == "");
  EXPECT_FALSE(null < empty || empty < null);

  UTString s = "x";
  // Adding nothing to nothing stays null. A single part that is not null, even an empty one, makes
  // the result empty instead, and so does formatting that yields no characters.
  s.assignConcat(nullptr, nullptr);
  s.append("");
  s.append('\0');
  s.append(nullptr, 2);
  EXPECT_TRUE(s.isNull());
  s.assignConcat(nullptr, "");
  EXPECT_FALSE(s.isNull());
  s.reset();
  EXPECT_FALSE(s.printf("%s", "").isNull());
}

TEST(UTString, OrdersTheFirstByteAsSignedAndTheRestAsUnsigned) {
  // 0xE9 is -23 as a signed char and sorts before a, which is 97. In second place it counts as 233
  // and sorts after it.
  EXPECT_TRUE(UTString("\xE9") < UTString("a"));
  EXPECT_TRUE(UTString("aa") < "a\xE9");
  EXPECT_TRUE(UTString("a") < "ab");
  // The signed rule does not reach the end of the text: -23 is below the terminator's 0, yet the
  // string is not less than a null one.
  EXPECT_FALSE(UTString("\xE9") < nullptr);
  EXPECT_TRUE(UTString("ab") != UTString("ac"));
}

TEST(UTString, NoChangeReachesACopy) {
  const std::function<void(UTString&)> changes[] = {
      [](UTString& s) { s.append('x'); },         [](UTString& s) { s.appendf("%d", 1); },
      [](UTString& s) { s.appendQuoted("x"); },   [](UTString& s) { s.setChar(0, 'x'); },
      [](UTString& s) { s.replaceChar(0, 'x'); }, [](UTString& s) { s.erase(0, 1); },
      [](UTString& s) { s.replace(0, 1, "x"); },  [](UTString& s) { s.replace(0, 1, "xy"); },
  };
  for (const auto& change : changes) {
    forEachForm("abc", [&](UTString& s) {
      const UTString copy = s;
      // Shows that the text is shared before the change; otherwise an unchanged copy would prove
      // nothing.
      EXPECT_EQ(copy.c_str(), s.c_str());
      change(s);
      EXPECT_EQ(copy.view(), "abc");
      EXPECT_NE(s.view(), "abc");
    });
  }
}

TEST(UTString, ArgumentsMayBeItsOwnText) {
  // Offset 14 is the d. Replacing the ten digits with the text from there gives def and the old
  // tail, and the source lies within the tail that has to move.
  const std::string t = "0123456789 abcdef";
  const std::pair<std::function<void(UTString&)>, std::string> cases[] = {
      {[](UTString& s) { s = s.c_str() + 3; }, t.substr(3)},
      {[](UTString& s) { s = std::as_const(s); }, t},
      {[](UTString& s) { s.assign(s.c_str() + 1, 2); }, "12"},
      {[](UTString& s) { s.assignConcat(s.c_str(), "-", s.c_str()); }, t + "-" + t},
      {[](UTString& s) { s = "<" + s + s + ">"; }, "<" + t + t + ">"},
      {[](UTString& s) { s.append(s); }, t + t},
      {[](UTString& s) { s.appendf("<%s|%s>", s.c_str(), s.c_str()); }, t + "<" + t + "|" + t + ">"},
      {[](UTString& s) { s.appendf(s.c_str()); }, t + t},
      {[](UTString& s) { s.printf("<%s>", s.c_str()); }, "<" + t + ">"},
      {[](UTString& s) { s.appendQuoted(s.c_str()); }, t + '"' + t + '"'},
      {[](UTString& s) { s.assignQuoted(s.c_str()); }, '"' + t + '"'},
      {[](UTString& s) { s.replace(1, 1, s.c_str()); }, "0" + t + t.substr(2)},
      {[](UTString& s) { s.replace(0, 10, s.c_str() + 14); }, "def abcdef"},
  };
  for (const auto& test : cases) {
    forEachForm(t, [&](UTString& s) {
      test.first(s);
      EXPECT_EQ(s.view(), test.second);
      // The view checks the length and this the terminator, which an edit in place could leave at
      // the old end.
      EXPECT_STREQ(s.c_str(), test.second.c_str());
    });
  }
}

TEST(UTString, ABuilderMovesOnlyWhenItsLengthHasDoubled) {
  UTString s = "0123456789";
  s.append("abcde");
  const char* text = s.c_str();
  // After the first append the text has 15 characters. It stays where it is up to 15 + 23 = 38,
  // and the next character moves it.
  for (int i = 0; i < 23; ++i) s.append('x');
  EXPECT_EQ(s.c_str(), text);
  s.append('x');
  EXPECT_NE(s.c_str(), text);
  EXPECT_EQ(s.view(), "0123456789abcde" + std::string(24, 'x'));
}

TEST(UTString, SetCharEndsTheStringAndReplaceCharDoesNot) {
  UTString s = "abcde";
  // Returns the character replaced. The NUL becomes part of the text, so the length stays 5.
  EXPECT_EQ(s.replaceChar(2, '\0'), 'c');
  EXPECT_EQ(s.length(), 5);
  s.replaceChar(2, 'C');
  // Position 5 is the terminator, which is reported but not overwritten.
  EXPECT_EQ(s.replaceChar(5, 'x'), '\0');
  s.setChar(-1, '\0');
  EXPECT_EQ(s.view(), "abCde");
  s.setChar(2, '\0');
  EXPECT_EQ(s.view(), "ab");
}

TEST(UTString, ErasesReplacesAndCutsLikeStdString) {
  const std::string text = "abcd";
  for (int index = -1; index <= 5; ++index) {
    for (int n = -1; n <= 5; ++n) {
      // As in std::string, the position just behind the last character is valid. Beyond it
      // std::string would throw, so the expected value is then given directly: UTString yields
      // nothing or stays unchanged.
      const bool inside = index >= 0 && index <= 4;
      UTString s(text);
      // For std::string a count of -1 turns into npos and means the rest of the text. Cutting and
      // erasing follow that, but replace with a negative count does nothing.
      EXPECT_EQ(s.substr(index, n).view(), inside ? text.substr(index, n) : "");
      // An empty cut is null, not merely empty.
      EXPECT_EQ(s.substr(index, n).isNull(), s.substr(index, n).empty());
      s.erase(index, n);
      EXPECT_EQ(s.view(), inside ? std::string(text).erase(index, n) : text);
      for (const char* inserted : {"", "x", "xyz"}) {
        s = UTString(text);
        s.replace(index, n, inserted);
        EXPECT_EQ(s.view(), inside && n >= 0 ? std::string(text).replace(index, n, inserted) : text);
      }
    }
  }
}

TEST(UTString, SearchesAndCopiesOut) {
  const UTString s = "abab";
  // A cut that covers the whole text shares it.
  EXPECT_EQ(s.substr(0, 4).c_str(), s.c_str());
  EXPECT_EQ(s.find('a', 1), 2);
  // The terminator can be found too, at the position equal to the length.
  EXPECT_EQ(s.find('\0', 0), 4);
  EXPECT_EQ(s.find('a', 9), -1);
  EXPECT_EQ(s.find("ab", 1), 2);
  EXPECT_EQ(s.find("bb", 0), -1);
  EXPECT_EQ(s.rfind("ab", -1), 2);
  // The second argument is where the match must end, not where it may start: the first three
  // characters, aba, hold ab just at 0. -1 stands for the end of the text, and 5 lies beyond it.
  EXPECT_EQ(s.rfind("ab", 3), 0);
  EXPECT_EQ(s.rfind("ab", 1), -1);
  EXPECT_EQ(s.rfind("ab", 5), -1);

  char out[] = "......";
  EXPECT_EQ(s.copyOut(out, 2, 1), 2);
  EXPECT_STREQ(out, "ba....");
  // With -1 the terminator is copied along and counted: three characters and a NUL make 4. The
  // explicit count above writes no terminator.
  EXPECT_EQ(s.copyOut(out, -1, 1), 4);
  EXPECT_STREQ(out, "bab");
}

TEST(UTString, Quotes) {
  UTString s;
  s.assignQuoted(R"(a"b\c')");
  // Null leaves the string as it was, while empty text, below, leaves it null and without quotes.
  s.assignQuoted(nullptr);
  EXPECT_EQ(s.view(), R"("a\"b\\c'")");
  s.assignQuoted("");
  s.appendQuoted("");
  EXPECT_TRUE(s.isNull());
  s.appendQuotedIfNeeded("a\tb");
  // An apostrophe calls for quotes though it is not escaped; the tab above does not.
  s.appendQuotedIfNeeded("it's");
  s.appendQuotedIfNeeded("c d", 1);
  EXPECT_EQ(s.view(), "a\tb\"it's\"c");
}

// Under Wine it runs in code page 932 too, where the second byte of 表 (95 5C) is not a backslash.
TEST(UTString, QuotesACharacterOfTwoBytesWhole) {
  if (!platform::isLeadByte(0x95)) GTEST_SKIP() << "The code page has no character 95 5C.";
  UTString s;
  s.assignQuoted("\x95\x5c\"\\");
  EXPECT_EQ(s.view(), "\"\x95\x5c\\\"\\\\\"");
  // Two quotes and four bytes make 6. Taking either 5C for a backslash would add an escape and
  // give more.
  EXPECT_EQ(UTString::quotedLength("\x95\x5c\x95\x5c", 4), 6);
  EXPECT_TRUE(UTString::needsQuotes("\x95\x5c'", -1));
}

TEST(UTString, Wraps) {
  // A line must stay shorter than the width, and its prefix counts: "* one two" has 9 characters
  // and is broken at width 9. A word that is too long stays whole. A newline at the very end is
  // kept, but neither counted as a break nor followed by a prefix.
  const struct {
    const char* text;
    int width;
    const char* first;
    const char* next;
    const char* wrapped;
    int breaks;
  } cases[] = {
      {"one two three", 9, nullptr, nullptr, "one two\nthree", 1},
      {"one two three", 14, "", "", "one two three", 0},
      {"one two three", 9, "* ", "", "* one\ntwo\nthree", 2},
      {"a b c d e f g", 7, "", "--", "a b c\n--d e\n--f g", 2},
      {"unbreakable", 4, "> ", "", "> unbreakable", 0},
      {"unbreakable word", 4, "", "", "unbreakable\nword", 1},
      {"a\nb\n", 80, "", "  ", "a\n  b\n", 1},
      {"a b c", 0, "", "", "a\nb\nc", 2},
      {"", 9, "> ", "", "> ", 0},
  };
  for (const auto& test : cases) {
    UTString s = test.text;
    // Starts at a value that no case expects, so that a count of 0 has to be written.
    int breaks = -1;
    s.wrap(test.width, test.first, test.next, &breaks);
    EXPECT_EQ(s.view(), test.wrapped);
    EXPECT_EQ(breaks, test.breaks) << test.wrapped;
  }
}

TEST(UTString, Hashes) {
  // Each step multiplies by 16 and adds the byte: ((97 * 16) + 98) * 16 + 99 = 26499, and the
  // remainder by 1000 is 499.
  EXPECT_EQ(UTString("abc").hash(1000), 499u);
  // Examples from the ELF symbol hash, which is the same function.
  EXPECT_EQ(UTString("printf").hash(UINT32_MAX), 0x077905A6u);
  EXPECT_EQ(UTString("syscall").hash(UINT32_MAX), 0x0B09985Cu);
  // Unlike that one, it leaves the first six characters unfolded: 0xFF * 0x111111.
  EXPECT_EQ(UTString("\xFF\xFF\xFF\xFF\xFF\xFF").hash(UINT32_MAX), 0x10FFFFEFu);
}

TEST(UTString, FormattingStopsAtAWideCharacterThatTheLocaleLacks) {
  UTString s = "a";
  // The euro sign cannot be converted. The b formatted before it is kept, and the c behind it is
  // lost.
  EXPECT_EQ(s.appendf("b%lsc", u"\u20AC").view(), "ab");
}

}  // namespace
