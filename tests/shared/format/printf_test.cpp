/*
 * Compares the library's printf family with the C library over many combinations of flags, width
 * and precision, then pins exact texts where the library goes its own way. `agreesOn` binds a list
 * of values into a check that `forEachFormat` calls with one format after another. The remaining
 * tests cover the other destinations, namely bounded buffers, new strings and streams, and what
 * each returns on failure.
 */
#include "shared/format/printf.h"

#include <gmock/gmock.h>

#include <climits>

#include "formatted.h"
#include "shared/core/varargs.h"
#include "support/stderr_of.h"
#include "support/taken.h"

namespace {

// The values are copied into a vector because the array behind an initializer list is gone when
// the returned check runs. `T` is also the type passed through the variable arguments, so it must
// suit the size of the conversion.
template <typename T>
auto agreesOn(std::initializer_list<T> values) {
  return [values = std::vector(values)](const std::string& format) {
    for (const T value : values) ASSERT_EQ(formatted(format, value), reference(format, value)) << format;
  };
}

TEST(Printf, IntegersAndTextsAgreeWithTheCLibrary) {
  const auto ints = agreesOn({0, 1, -1, 8, -42, 255, 257, 65535, INT_MAX, INT_MIN});
  const auto longs = agreesOn({0LL, -1LL, 1LL << 40, LLONG_MAX, LLONG_MIN});
  // Four flags give 16 sets, which with 4 widths and 5 precisions make 320 formats for each
  // conversion.
  forEachFormat("-+ 0", {"d", "i", "hd", "hhd"}, ints);
  forEachFormat("-+ 0", {"lld", "jd"}, longs);
  forEachFormat("-0", {"u", "hu", "hhu"}, ints);
  forEachFormat("-0#", {"x", "X", "hx"}, ints);
  forEachFormat("-0#", {"llx", "zX"}, longs);
  forEachFormat("-0", {"o"}, ints);
  forEachFormat("-0", {"llo"}, longs);
  // MinGW's printf drops the zero that the standard asks of "%#.0o".
  forEachFormat("-0#", {"o"}, agreesOn({1, 8, -1}));
  EXPECT_EQ(formatted("%#o|%#.0o|%#3.0o|%#.2o", 0, 0, 0, 0), "0|0|  0|00");
  forEachFormat("-", {"s"}, agreesOn({"", "abc", "longer than most widths"}));
}

TEST(Printf, HasItsOwnSizesAndOddities) {
  EXPECT_EQ(formatted("%I64x %Ix %Lx %tx", 1LL << 40, 1LL << 36, 1LL << 32, -1LL),
            "10000000000 1000000000 100000000 ffffffffffffffff");
  EXPECT_EQ(formatted("%I64u %I64d", -1LL, -1LL), "18446744073709551615 -1");
  // "l" means 32 bits here: the upper half of 0x100000002 is dropped, which leaves 2, and
  // 0xFFFFFFFF reads as -1.
  EXPECT_EQ(formatted("%lx %ld", 0x1'0000'0002LL, 0xFFFF'FFFFLL), "2 -1");
  void* const pointer = reinterpret_cast<void*>(0xAB00000000);
  EXPECT_EQ(formatted("%p %#p %P", pointer, pointer, pointer), "ab00000000 0xab00000000 AB00000000");
  // In "%3 d" the flag follows the width and the width still holds.
  EXPECT_EQ(formatted("%D %S %C %3 d %+u", -1, "s", 'c', 4, 5), "-1 s c   4 +5");
  EXPECT_EQ(formatted("%s|%.2s|%05s", nullptr, nullptr, "a"), "(null)|(n|    a");
  // An unknown conversion writes its own letter, "%c" keeps the low byte (0x141 gives 0x41, "A"),
  // and a lone "%" at the end writes nothing.
  EXPECT_EQ(formatted("%k%3%|%-3c|%", 0x141), "k  %|A  |");
  EXPECT_EQ(formatted("a%-5l"), "a");
}

TEST(Printf, TakesWidthAndPrecisionFromArguments) {
  // A negative width means left-aligned, so -3 gives "2  "; a negative precision counts as none.
  EXPECT_EQ(formatted("%*d|%*d|%.*d|%.*s", 3, 1, -3, 2, 3, 3, -1, "all"), "  1|2  |003|all");
  // Neither array has a terminator, so the precision must also bound what is read.
  const char unterminated[] = {'a', 'b'};
  const char16_t wide[] = {u'c', u'd'};
  EXPECT_EQ(formatted("%.*s%.2ls", 2, unterminated, wide), "abcd");
}

TEST(Printf, WideTextIs16BitsAndFailsWhereTheLocaleLacksACharacter) {
  // The code passed to "%lc" is cut to 16 bits, which leaves 'c'.
  EXPECT_EQ(formatted("%4ls|%.1ls|%lc", u"ab", u"ab", 0x10000 + 'c'), "  ab|a|c");
  EXPECT_EQ(gen_snprintf(nullptr, 0, "%ls", u"a\u20AC"), -1);
}

TEST(Printf, StoresTheCountInTheSizeAskedFor) {
  int8_t bytes[2] = {-1, -1};
  int16_t shorts[2] = {-1, -1};
  int ints[2] = {-1, -1};
  int64_t wide = -1;
  // The counts are 1 after "a", 2 after "b", 5 after the padded number and 6 after the dot.
  // Elements that stay -1 show that no store is wider than its size.
  formatted("a%hhnb%hn%3d%n.%lln", bytes, shorts, 0, ints, &wide);
  EXPECT_THAT(bytes, testing::ElementsAre(1, -1));
  EXPECT_THAT(shorts, testing::ElementsAre(2, -1));
  EXPECT_THAT(ints, testing::ElementsAre(5, -1));
  EXPECT_EQ(wide, 6);
}

// The handler's return value becomes the result, so -101, -102 and -103 tell which code it was
// given.
int checked(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  char buffer[16];
  return gen_vsnprintf_checked(buffer, sizeof buffer, format, &arguments, [](int code) { return -100 - code; });
}

TEST(Printf, CheckingRefusesCountsAndNullTexts) {
  int count = 7;
  EXPECT_EQ(checked("ab%n", &count), -101);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(checked("%s", nullptr), -102);
  EXPECT_EQ(checked("%lc", 0x20AC), -103);
  EXPECT_EQ(checked("%s", "fine"), 4);
}

TEST(Printf, ABoundedBufferIsAlwaysTerminatedAndNeverOverrun) {
  for (size_t size = 0; size <= 12; ++size) {
    std::string buffer(13, '#');
    // The result is the full length of 10 whatever the size. Size 4 leaves "012" and a NUL, size 0
    // leaves the buffer alone, and at size 12 the byte behind the NUL stays '#'.
    EXPECT_EQ(gen_snprintf(buffer.data(), size, "01%s%d", "2345", 6789), 10);
    std::string expected = size ? std::string("0123456789").substr(0, size - 1) + '\0' : "";
    expected.resize(13, '#');
    EXPECT_EQ(buffer, expected);
  }
}

TEST(Printf, NewStringsHaveAnyLength) {
  EXPECT_EQ(formatted("%3000d", 1), std::string(2999, ' ') + "1");
  EXPECT_EQ(taken(gen_strprintf(nullptr)), "(null)");
  EXPECT_EQ(stderrOf([] { EXPECT_EQ(gen_asprintf(nullptr), nullptr); }),
            "error: [gen_asprintf]: Format was NULL (illegal).\n");
}

TEST(Printf, StreamsCountWhatWasWritten) {
  EXPECT_EQ(stderrOf([] {
              EXPECT_EQ(gen_fprintf(stderr, "%4s", "\xE9"), 4);
              EXPECT_EQ(gen_fprintf(stderr, nullptr), -1);
            }),
            "   \xE9");
  EXPECT_EQ(gen_fprintf(nullptr, "x"), -1);
  // Nothing can be written to stdin, so the count is 0, unlike the -1 for a null stream or format.
  EXPECT_EQ(gen_fprintf(stdin, "x"), 0);
}

TEST(Printf, Str64KnowsTwoConversions) {
  // INT64_MIN takes a sign, 19 digits and the NUL, 21 characters in all.
  char buffer[21];
  EXPECT_STREQ(gen_str64(buffer, 255, 'x'), "ff");
  EXPECT_STREQ(gen_str64(buffer, INT64_MIN, 'd'), "-9223372036854775808");
  EXPECT_EXIT(gen_str64(buffer, 1, 'u'), testing::ExitedWithCode(1), "Unrecognized format character");
  EXPECT_EXIT(gen_str64(nullptr, 1, 'x'), testing::ExitedWithCode(1), "Buffer to fill is NULL");
}

}  // namespace
