/*
 * Checks integer expressions through a fixture that is both the test and the evaluator's client.
 * evaluate() runs one text, and the evaluator calls back into valueOf() and callFunction(), which
 * log each question in asked, while messages holds the errors reported. Both logs start afresh
 * with each evaluate(), so a test has to look at them before the next one.
 */
#include <algorithm>
#include <map>

#include "reading.h"
#include "shared/config_files/integer_evaluator.h"

namespace {

class Evaluator : public testing::Test, public ut_simple_integer_evaluator_client_interface {
 protected:
  const char* valueOf(const char* name, bool) override {
    asked += name;
    return macros.contains(name) ? macros.at(name) : nullptr;
  }

  // The result is the argument count, so the value of a text shows how many arguments arrived. The
  // "?" marks a quiet call.
  uint64_t callFunction(const char* name, int argc, char** args, bool quiet) override {
    asked += name + std::string(quiet ? "?(" : "(");
    for (int i = 0; i < argc; ++i) asked += args[i] + std::string(";");
    return argc;
  }

  uint64_t evaluate(const std::string& text) {
    asked.clear();
    uint64_t value = 0;
    messages = messagesOf([&] { value = ut_simple_integer_evaluator(this).evaluate(text.c_str(), false); });
    return value;
  }

  const std::map<std::string, const char*> macros = {{"A", "B + 1"}, {"B", "2K"}, {"C", "C + 1"}, {"E", ""}};
  std::string asked;
  std::string messages;
};

TEST_F(Evaluator, Values) {
  // Repeated - and << group from the right: 10 - (2 - 3) is 11, and 1 << (2 << 3) is 1 << 16.
  // Numbers are unsigned 64-bit, so -1 > 0 holds. A macro's text is evaluated by itself: A is 2048
  // + 1, so A * 2 is 4098.
  const std::map<std::string, uint64_t> cases = {
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"2 * 3 + 1", 7},
      {"10 - 2 - 3", 11},
      {"1 << 2 << 3", 65536},
      {"1 << 1 + 1", 4},
      {"1 << 64", 1},
      {"-1 >> 63", 1},
      {"2 < 3 == 1", 1},
      {"1 < 1 << 1", 1},
      {"-1 > 0", 1},
      {"2 <= 2", 1},
      {"2 >= 3", 0},
      {"2 < 2", 0},
      {"2 != 3", 1},
      {"2 & 2 == 2", 0},
      {"1 | 3 ^ 3 & 2", 1},
      {"6 ^ 3", 5},
      {"1 || 0 && 0", 1},
      {"2 && 4 | 8", 1},
      {"!0 + !7", 1},
      {"-2 * +3", -6ull},
      {"0 ? 1 : 0 ? 2 : 3", 3},
      {"1 ? 2 : 3, 4", 4},
      {"0x10 + 010 + 1G", 24 + (1 << 30)},
      {"A * 2", 4098},
      {"E + NONE", 0},
      {"1 ) 2", 1},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(evaluate(text), value) << text;
    EXPECT_EQ(messages, "") << text;
  }
}

TEST_F(Evaluator, AsksOnlyWhatCanMatter) {
  // In a part that cannot matter a macro is not looked up, but a function is still called,
  // quietly.
  const std::map<std::string, std::string> cases = {
      {"0 && X", ""},         {"1 && X", "X"},
      {"1 || X + Y", ""},     {"0 || X", "X"},
      {"0 ? X : Y", "Y"},     {"1 ? X : Y", "X"},
      {"0 && f(X)", "f?(X;"}, {"f (X \"a\\x41\", 0xFFFFFFFFFFFFFFFF, 1K,)", "f(X;aA;-1;1024;"},
  };
  for (const auto& [text, questions] : cases) {
    evaluate(text);
    EXPECT_EQ(asked, questions) << text;
  }
}

TEST_F(Evaluator, AFaultyPartCountsAsZero) {
  const auto near = [](const std::string& rest) { return "E: parse error: near: \"" + rest + '"'; };
  const std::string thirteen = "f(" + repeated("1,", 12) + "1)";
  const std::tuple<std::string, uint64_t, std::string> cases[] = {
      {"", 0, near("")},
      {"1 +", 1, near("")},
      {"1 2", 0, near("1 2")},
      {"(1 +) + 5", 6, near(") + 5")},
      {"(1", 0, near("(1")},
      {"1 ? 2", 0, near(" ? 2")},
      {"4 / 2", 0, near("4 / 2")},
      {"\"s\"", 0, near("\"s\"")},
      {"f(a, 1 + 2)", 0, near("f(a, 1 + 2)")},
      {thirteen, 0, "E: parse error: too many arguments\n" + near(thirteen)},
      {"C + 5", 5, "E: parse error: infinite recursion\n" + near("C + 1")},
  };
  for (const auto& [text, value, expected] : cases) {
    EXPECT_EQ(evaluate(text), value) << text;
    EXPECT_EQ(messages, expected) << text;
  }
  // Twelve arguments are accepted, and the comma after the last adds none.
  EXPECT_EQ(evaluate("f(" + repeated("1,", 12) + ")"), 12u);

  evaluate("1" + repeated(",", 5000));
  EXPECT_LT(std::count(messages.begin(), messages.end(), '\n'), 50);
}

}  // namespace
