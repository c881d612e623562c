/*
 * Exercises the lexer directly, without building a document. open() writes a text to f and hands
 * out a fresh lexer on it, from which the tests take tokens, raw text or expected items.
 * Successive calls move one reading position, so the order of the lines within a test matters.
 */
#include "reading.h"
#include "shared/config_files/attr_lexer.h"

namespace {

class Lexer : public testing::Test {
 protected:
  ut_attr_lexer& open(const std::string& text, bool word_mode = true) {
    // The old lexer goes first, as it may still hold f, which is about to be written again.
    lexer_.reset();
    lexer_ = std::make_unique<ut_attr_lexer>(false, word_mode, nullptr, nullptr);
    EXPECT_TRUE(lexer_->openMain(dir.write("f", text).c_str()));
    return *lexer_;
  }

  std::string tokensOf(const std::string& text, bool word_mode) {
    std::string tokens;
    for (ut_attr_lexer& lexer = open(text, word_mode); const char* token = lexer.nextToken();) {
      tokens += token + std::string(" ");
    }
    return tokens;
  }

  // Declared before lexer_, so that it outlives the lexer reading from it.
  TempDir dir;

 private:
  std::unique_ptr<ut_attr_lexer> lexer_;
};

TEST_F(Lexer, Tokens) {
  EXPECT_EQ(tokensOf("0x1F 12abc dir/file", true), "0x1F 12abc dir/file ");
  EXPECT_EQ(tokensOf("0x1F 12abc dir/file 0x", false), "0x1F 12 abc dir / file 0 x ");
  EXPECT_EQ(tokensOf("&&=++--||*=^=%=/===**${a", true), "&& = ++ -- || *= ^= %= /= = = * * $ { a ");
  EXPECT_EQ(tokensOf(R"("a\"b"c "d\)", true), R"("a\"b" c "d\ )");
}

TEST_F(Lexer, TokensOfALineStayInPlace) {
  ut_attr_lexer& lexer = open("%define M " + repeated("word ", 100) + "\n\"first\" " + repeated("${M} ", 100));
  // The rest of the line expands to 100 times 100 words. This pointer must still lead to the same
  // text afterwards, so a growing line may not disturb tokens handed out earlier.
  char* first = lexer.nextToken();
  int count = 0;
  while (!lexer.atEndOfLine()) count += lexer.nextToken() == std::string("word");
  EXPECT_EQ(count, 10'000);
  EXPECT_EQ(lexer.unquoteToken(first), nullptr);
  EXPECT_STREQ(first, "\"first\"");
}

TEST_F(Lexer, RawText) {
  ut_attr_lexer& lexer = open("abc, d  e # f;g rest \nno delimiter\nlast");
  EXPECT_FALSE(lexer.openMain(dir.path("f").c_str()));
  EXPECT_EQ(lexer.acceptEither("b", "x"), 0);
  // Matches characters, not whole tokens: ab is taken off abc, 2 names the second choice, and c is
  // left.
  EXPECT_EQ(lexer.acceptEither("b", "ab"), 2);
  EXPECT_STREQ(lexer.nextTokenUnless(","), "c");
  EXPECT_EQ(lexer.nextTokenUnlessEither(";", ","), nullptr);
  EXPECT_EQ(lexer.readUntilUnless(";", ","), nullptr);
  EXPECT_TRUE(lexer.accept(","));
  // Inner blanks and the # come through unchanged, and the ; stays for the next call.
  EXPECT_STREQ(lexer.readUntilUnless(";", ","), "d  e # f");
  EXPECT_STREQ(lexer.restOfInput(), ";g rest ");
  EXPECT_TRUE(lexer.atEndOfLine());

  EXPECT_STREQ(lexer.readUntil(";"), "");
  EXPECT_EQ(lexer.nextToken(), nullptr);
  lexer.discardLine();
  EXPECT_STREQ(lexer.nextToken(), "last");
  EXPECT_TRUE(lexer.atEnd());
}

TEST_F(Lexer, Expectations) {
  ut_attr_lexer& lexer = open("a 0x100000010 b\nc");
  const std::string file = '"' + dir.path("f") + "\", ";
  const std::string messages = messagesOf([&] {
    EXPECT_TRUE(lexer.expect("a"));
    // Only the low 32 bits are returned: 0x100000010 gives 0x10, which is 16. The next call fails
    // on b but uses it up, so expect("d") meets c.
    EXPECT_EQ(lexer.expectNumber(), 16u);
    EXPECT_EQ(lexer.expectNumber(), 0u);
    lexer.warning("%d", 5);
    EXPECT_FALSE(lexer.expect("d"));
    EXPECT_FALSE(lexer.expect("e"));
  });
  EXPECT_EQ(messages, "E: " + file + "line 1: error: expected a number, got \"b\"\n" +   //
                          "W: " + file + "line 1: warning: 5\n" +                        //
                          "E: " + file + "line 2: error: expected \"d\", got \"c\"\n" +  //
                          "E: " + file + "At end of source: error: expected \"e\", got \"\"");
}

TEST_F(Lexer, AFatalErrorEndsTheProgram) {
  EXPECT_EXIT(ut_attr_lexer(true, true, nullptr, nullptr).expectNumber(), testing::ExitedWithCode(1),
              ": error: expected a number");
}

}  // namespace
