/*
 * Checks that a read stops with an error when its input nests too deeply or expands to too much
 * text. expectStopped() puts the text between two attributes: before must be stored and after must
 * be absent, which shows where the read ended. expectAccepted() covers input that is deep but
 * still within the limits.
 */
#include <gmock/gmock.h>

#include "reading.h"

namespace {

using testing::HasSubstr;

// Macros M1 to M<levels>, each `pattern` with every @ replaced by the name of the one before.
std::string macroTower(const std::string& base, const std::string& pattern, int levels) {
  // With base 1, pattern ${@} and 2 levels, M0 is 1, M1 is ${M0} and M2 is ${M1}.
  std::string text = "%define M0 " + base + "\n";
  for (int level = 1; level <= levels; ++level) {
    text += "%define M" + std::to_string(level) + ' ';
    for (const char c : pattern) text += c == '@' ? "M" + std::to_string(level - 1) : std::string(1, c);
    text += '\n';
  }
  return text;
}

class Limits : public Reading {
 protected:
  void expectStopped(const std::string& text, const char* message) {
    // Traces only the end of the text, which can be hundreds of thousands of characters long. The
    // min keeps the unsigned subtraction from wrapping for short texts.
    SCOPED_TRACE(text.substr(text.size() - std::min<size_t>(text.size(), 60)));
    ut_attr_file document("test", nullptr, false);
    EXPECT_FALSE(read(document, "before = 1\n" + text + "\nafter = 1"));
    EXPECT_THAT(messages, HasSubstr(message));
    EXPECT_TRUE(document.hasAttr("before"));
    EXPECT_FALSE(document.hasAttr("after"));
  }

  void expectAccepted(const std::string& text) {
    ut_attr_file document("test", nullptr, false);
    EXPECT_TRUE(read(document, text));
    EXPECT_EQ(messages, "");
    // Writing and cloning have to cope with the same depth as reading. The clone belongs to the
    // caller.
    EXPECT_TRUE(document.write(dir.path("out").c_str()));
    delete document.clone();
  }
};

TEST_F(Limits, AThousandLevelsAreRead) {
  expectAccepted(repeated("a {", 1000) + repeated("}", 1000));
  expectAccepted(repeated("a.", 1000) + "x = 1");
  expectAccepted("%eval X " + repeated("(", 1000) + "1" + repeated(")", 1000));
  expectAccepted(macroTower("1", "${@}", 999) + "x = ${M999}\ny = \"$M999\"");
}

TEST_F(Limits, DeeperNestingIsAnError) {
  expectStopped(repeated("a {", 1001), "parse error: nested too deeply");
  // Blocks and dotted names count together: 500 + 501 is one too many.
  expectStopped(repeated("a {", 500) + repeated("b.", 501), "parse error: nested too deeply");
  for (const char* level : {"(", "-", "!", "1+", "0?0:"}) {
    expectStopped("%eval X " + repeated(level, 100'000) + "1", "parse error: nested too deeply");
  }
  expectStopped(macroTower("1", "@", 2000) + "%eval X M2000", "parse error: nested too deeply");
  for (const char* use : {"x = ${M2000}", "x = \"$M2000\"", "%include \"${M2000}\""}) {
    expectStopped(macroTower("1", "${@}", 2000) + use, "error: macros nested too deeply");
  }
  expectStopped("%define A x${A}\n%include \"${A}\"", "error: macros nested too deeply");
}

TEST_F(Limits, MacrosThatExplodeAreAnError) {
  constexpr char kTooMuch[] = "expand to too much text";
  // The depth is only 60 here, but each level doubles the one before, so M60 would hold 2 to the
  // power of 60 copies of the base.
  expectStopped(macroTower(";", "${@} ${@}", 60) + "${M60}", kTooMuch);
  expectStopped(macroTower("", "${@} ${@}", 60) + "${M60}", kTooMuch);
  expectStopped(macroTower("x", "@ @", 60) + "s = \"$M60\"", kTooMuch);
  expectStopped(macroTower("1", "@ + @", 60) + "%eval X M60", kTooMuch);
  expectStopped(macroTower("x", "${@}${@}", 60) + "%include \"${M60}\"", kTooMuch);
  // The macro is only tested for being defined, yet 200 uses of 500,000 characters count as 100
  // million.
  expectStopped("%define BIG " + repeated("x", 500'000) + "\n" + repeated("%eval X defined(BIG)\n", 200), kTooMuch);
}

TEST_F(Limits, FilesThatIncludeThemselvesAreAnError) {
  expectStopped("%include \"f\"", "error: includes nested too deeply");
  dir.write("d/self.odb", "%include_many \"*.odb\"");
  expectStopped("%include_many \"d/*.odb\"", "error: includes nested too deeply");

  // Never deep, but each level reads the next one twice.
  for (int level = 0; level < 40; ++level) {
    dir.write(std::to_string(level), repeated("%include \"" + std::to_string(level + 1) + "\"\n", 2));
  }
  // Without a limit this file would be read 2 to the power of 40 times. Its text counts although
  // it is only a comment.
  dir.write("40", "# " + repeated("x", 500'000));
  expectStopped("%include \"0\"", "expand to too much text");
}

}  // namespace
