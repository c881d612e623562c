/*
 * Checks the text that messages, fatal errors and assertions write to stderr, and what reaches the
 * host's log. Messages sets a program name as prefix and collects the log; Stops adds hooks that
 * print a marker and return, so that the order of message, crash report and exit can be read from
 * one string. Output is captured by stderrOf and compared whole, so a stray newline or prefix
 * fails the test.
 */
#include "shared/core/messages.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "shared/core/exit.h"
#include "shared/core/fatal.h"
#include "shared/core/program.h"
#include "shared/core/varargs.h"
#include "support/host_log.h"
#include "support/stderr_of.h"

namespace {

using testing::ElementsAre;

constexpr const char* kNoLevel = "DOMESSAGE Unknown Code";

// Turns a variable argument list into the form the hook takes, so that a test can pass levels for
// which there is no function of their own.
void messageAt(int level, const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  gen_message_hook(level, format, arguments);
}

class Messages : public testing::Test {
 protected:
  Messages() { gen_setprogname("tool"); }
  ~Messages() override { gen_setprogname(nullptr); }

  // Taken from strerror, since the wording of the error differs between systems.
  const std::string no_such_file_ = std::strerror(ENOENT);
  HostLog log_;
};

TEST_F(Messages, EachLevelHasItsPrefixItsCategoryAndItsCounter) {
  // Starts the counters from zero and puts the former ones back afterwards, so messages from other
  // tests do not matter.
  const ScopedValue counts(gen_error_count, MessageCounts());
  EXPECT_EQ(stderrOf([] {
              messageAt(0, "zero");
              messageAt(1, "one");
              // 1 << 40 is 16 to the power of 10, so it prints as a 1 and ten zeros; a value cut
              // to 32 bits would print 0.
              gen_error("%I64x", 1ULL << 40);
              gen_warning("has %s\n", "newline");
              // The newline comes from the argument and not from the format, so another one is
              // added; the warning above has it in its format and gets none.
              gen_info("%s", "ends in one\n");
              gen_message("");
              messageAt(7, "seven");
              messageAt(-1, "negative");
            }),
            "tool: zero\ntool: disaster: one\ntool: error: 10000000000\ntool: warning: has newline\n"
            "tool: info: ends in one\n\n\ntool: seven\ntool: negative\n");
  EXPECT_THAT(log_.texts("error"), ElementsAre("tool: error: 10000000000"));
  EXPECT_THAT(log_.texts("warning"), ElementsAre("tool: warning: has newline\n"));
  EXPECT_THAT(log_.texts(kNoLevel), ElementsAre("tool: zero", "", "tool: seven", testing::StartsWith("tool: neg")));
  // Levels 7 and -1 are printed but counted in none of these slots. The total below is 3 although
  // the slots add up to 6, so it does not cover all levels.
  EXPECT_THAT(gen_error_count.by_level, ElementsAre(1, 1, 0, 1, 1, 1, 1));
  EXPECT_EQ(gen_error_count.total, 3);
}

TEST_F(Messages, TheTextOfErrnoIsAppendedOnceAndTheProgramGoesOn) {
  EXPECT_EQ(stderrOf([] {
              errno = ENOENT;
              gen_fatal_errno("open %s", "a");
              // errno is not set again, and this message carries no error text: the first call has
              // used it up.
              gen_fatal_errno("again");
            }),
            "tool: fatal: open a: " + no_such_file_ + "\ntool: fatal: again\n");
  EXPECT_THAT(log_.texts("fatal"), ElementsAre("tool: fatal: open a: " + no_such_file_, "tool: fatal: again"));
}

TEST_F(Messages, ALongOneIsCutOnlyForTheHost) {
  const std::string text(5000, 'x');
  EXPECT_EQ(stderrOf([&] { gen_info("%s", text.c_str()); }), "tool: info: " + text + "\n");
  // The limit of 4095 characters includes the prefix, while stderr gets the whole text.
  EXPECT_THAT(log_.texts("info"), ElementsAre(("tool: info: " + text).substr(0, 4095)));
}

TEST_F(Messages, PlainOutputGetsNothingAddedAndIsNotLogged) {
  EXPECT_EQ(stderrOf([] { EXPECT_EQ(gen_output("%d%%", 5), 0); }), "5%");
  EXPECT_THAT(log_.texts(kNoLevel), ElementsAre());
}

// The hooks write what they are told between the messages, and return.
class Stops : public Messages {
  ScopedValue<decltype(gen_exit_hook)> exit_{gen_exit_hook, [](int code, const char*) { gen_output("<%d>", code); }};
  ScopedValue<decltype(gen_crash_reason)> reason_{gen_crash_reason,
                                                  [](const char* tag, int) { return gen_output("<%s>", tag); }};
  ScopedValue<decltype(gen_crash_dump)> dump_{gen_crash_dump, [](int*, const char* why) { gen_output("<%s>", why); }};
};

TEST_F(Stops, FatalErrorsEndWithTheCallersCode) {
  EXPECT_EQ(stderrOf([] { gen_fatal(9, "bad %d", 1); }), "tool: fatal: bad 1\n<9>");
  // With code 0 the message loses its "fatal: " prefix, as the end is then no failure.
  EXPECT_EQ(stderrOf([] { gen_fatal(0, "done"); }), "tool: done\n<0>");
  EXPECT_EQ(stderrOf(gen_exit0), "<0>");
  EXPECT_EQ(stderrOf([] { errno = ENOENT, gen_perror_exit(4, "open"); }),
            "<PERROR_EXIT>tool: fatal: open: " + no_such_file_ + "\n<4>");
}

TEST_F(Stops, AnAssertionSaysWhatFailedAndWhere) {
  // A failed assertion first reports its tag, then the message, then asks for a crash dump and at
  // last exits with code 1.
  const std::string end = "\n<encountered an assertion failure><1>";
  const auto report = [](const char* expression, int id) {
    return stderrOf([&] { gen_assert(0, expression, "a.cpp", 54, id); });
  };
  // The expression contains a percent sign, which has to come out as written and not be taken for
  // a format. A nonzero id, as in the next check, replaces the expression.
  EXPECT_EQ(report("n % 2", 0), "<ASSERT>Assertion (n % 2) failed in 'a.cpp' on line 54 in tool" + end);
  EXPECT_EQ(report("x", 7), "<ASSERT>Assertion [7] failed in 'a.cpp' on line 54 in tool" + end);
  EXPECT_EQ(stderrOf([] { gen_assertf(false, "%d too small", 8); }), "<GEN_ASSERT>tool: assertion: 8 too small" + end);

  gen_setprogname(nullptr);
  EXPECT_EQ(report(nullptr, 0), "<ASSERT>Assertion failed in 'a.cpp' on line 54" + end);
  // The assertion has to stay on the line right after this one, or the expected number is wrong.
  const std::string line = std::to_string(__LINE__ + 1);
  EXPECT_EQ(stderrOf([] { GEN_ASSERT(1 > 2); }),
            "<ASSERT>Assertion (1 > 2) failed in 'tests/shared/core/messages_test.cpp' on line " + line + end);
}

TEST_F(Stops, AnAssertionThatHoldsIsSilent) {
  EXPECT_EQ(stderrOf([] {
              // The low 32 bits of this value are zero, so a condition narrowed to int would count
              // as false.
              GEN_ASSERT(uint64_t{1} << 40);
              gen_assertf(true, "no");
            }),
            "");
}

}  // namespace
