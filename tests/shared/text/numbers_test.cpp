#include "shared/text/numbers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>

#include "support/stderr_of.h"

namespace {

template <typename T>
struct Case {
  const char* text;
  int base;
  T value;
  int consumed;
  int error = 0;
};

template <typename T>
void check(T (*convert)(const char*, char**, int), std::initializer_list<Case<T>> cases) {
  for (const auto& [text, base, value, consumed, error] : cases) {
    char* end = nullptr;
    errno = 0;
    const T result = convert(text, &end, base);
    const int actual_error = errno;
    EXPECT_EQ(result, value) << text;
    EXPECT_EQ(actual_error, error) << text;
    EXPECT_EQ(end - text, consumed) << text;
  }
}

TEST(Numbers, Unsigned32) {
  check(gen_strtoul, {
                         {"4294967295", 10, UINT32_MAX, 10},
                         {"4294967296", 10, UINT32_MAX, 10, ERANGE},
                         {"-4294967296", 10, UINT32_MAX, 11, ERANGE},
                         {"18446744073709551617", 10, UINT32_MAX, 20, ERANGE},
                         {"-2", 10, 0xFFFFFFFE, 2},
                         {"\t +0X1fz", 0, 31, 7},
                         {"0x", 0, 0, 1},
                         {"\b1", 0, 0, 0},
                     });
  char text[] = "x";
  char* end = text;
  EXPECT_EQ(gen_strtoul(nullptr, &end, 0), 0u);
  EXPECT_EQ(end, nullptr);
}

TEST(Numbers, Signed64) {
  check(gen_strtoll, {
                         {" \b-0x1F", 0, -31, 7},
                         {"9223372036854775807", 0, INT64_MAX, 19},
                         {"9223372036854775808", 0, INT64_MAX, 19, ERANGE},
                         {"-9223372036854775808", 0, INT64_MIN, 20},
                         {"-9223372036854775809", 0, INT64_MIN, 20, ERANGE},
                         {"0178", 0, 15, 3},
                         {"0x", 0, 0, 0},
                         {" -", 10, 0, 0},
                         {"0xZ", 36, 33 * 36 + 35, 3},
                         {"1", 1, 0, 0, EINVAL},
                         {"1", 37, 0, 0, EINVAL},
                     });
  EXPECT_EQ(gen_llabs(-INT64_MAX), INT64_MAX);
  EXPECT_EQ(gen_llabs(INT64_MIN), INT64_MIN);
}

TEST(Numbers, Unsigned64) {
  check(gen_strtoull, {
                          {"-1", 10, UINT64_MAX, 2},
                          {"0xfedcba9876543210", 16, 0xFEDCBA9876543210, 18},
                          {"18446744073709551615", 10, UINT64_MAX, 20},
                          {"18446744073709551616", 10, UINT64_MAX, 20, ERANGE},
                          {"-0x100000000000000000", 0, UINT64_MAX, 21, ERANGE},
                      });
}

TEST(Numbers, TruncationToIntIsReported) {
  EXPECT_EQ(stderrOf([] { EXPECT_EQ(gen_strtoul_int("2147483647", nullptr, 10), INT32_MAX); }), "");
  EXPECT_THAT(stderrOf([] { EXPECT_EQ(gen_strtoul_int("4294967295", nullptr, 10), -1); }),
              testing::HasSubstr("result of strtoul() call truncated"));
}

TEST(NumbersDeathTest, NullIsFatalFor64Bits) {
  EXPECT_EXIT(gen_strtoll(nullptr, nullptr, 0), testing::ExitedWithCode(1), R"(gen_strtoll\(\): str is NULL)");
  EXPECT_EXIT(gen_strtoull(nullptr, nullptr, 0), testing::ExitedWithCode(1), R"(gen_strtoull\(\): str is NULL)");
}

}  // namespace
