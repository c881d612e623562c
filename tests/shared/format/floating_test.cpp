#include <gmock/gmock.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>

#include "formatted.h"
#include "shared/format/field.h"

namespace {

// None of the values is an exact tie, which the C library rounds to even.
TEST(Floating, AgreesWithTheCLibrary) {
  forEachFormat("-+ 0#", {"f", "e", "E", "g", "G"}, [](const std::string& format) {
    for (const double value :
         {0.0, -0.0, 1.0, -1.75390625, 0.6, 0.4, 3.14159, 99.96, 0.00999996, 0.0001, 0.00001, 1e-30}) {
      // C libraries differ on how many zeros "%#g" keeps when rounding adds a digit.
      if (value == 99.96 && format.find('#') != format.npos) continue;
      ASSERT_EQ(formatted(format, value), reference(format, value)) << format;
    }
  });
}

TEST(Floating, WritesTheseExactly) {
  const struct {
    const char* format;
    double value;
    const char* text;
  } kCases[] = {
      {"%.2f", 2.675, "2.67"},
      {"%.0f", 0.5, "1"},  // half up, not to even
      {"%.0f", 2.5, "3"},
      {"%.2f", 0.125, "0.13"},
      {"%.2f", 0.006, "0.01"},
      {"%.2f", 0.0006, "0.00"},
      {"%.1f", 999.96, "1000.0"},
      {"%e", 12345.678, "1.234568e+04"},
      {"%E", 1e100, "1.000000E+100"},
      {"%.15e", 1e100, "1.000000000000000e+100"},
      {"%e", DBL_MAX, "1.797693e+308"},
      {"%e", DBL_TRUE_MIN, "4.940656e-324"},
      {"%g", 1e5, "100000"},
      {"%g", 999999.6, "1e+06"},
      {"%f", 1e20, "100000000000000000000.000000"},
      {"%.20f", 0.5, "0.50000000000000000000"},
      {"%010.3f", -1.5, "-00001.500"},
      {"%f", -INFINITY, "-inf"},
      {"%+06f", INFINITY, "  +inf"},
      {"%F", -NAN, "NAN"},
      {"%a", -0.0, "-0x0p+0"},
      {"%a", 0.0, "0x0p+0"},
      {"%a", 1.0, "0x1p+0"},
      {"%#a", 1.0, "0x1.p+0"},
      {"%.2a", 1.0, "0x1.00p+0"},
      {"%A", 255.5, "0X1.FFP+7"},
      {"%.1a", 255.5, "0x2.0p+7"},
      {"%.15a", -0.1, "-0x1.999999999999a00p-4"},
      {"%+010a", 0.5, "+0x0001p-1"},
      {"%a", DBL_TRUE_MIN, "0x0.0000000000001p-1022"},
  };
  for (const auto& [format, value, text] : kCases) EXPECT_EQ(formatted(format, value), text) << format;
}

TEST(Floating, EveryMagnitudeReadsBack) {
  std::mt19937_64 random(1);
  for (int power = -1000; power <= 1000; ++power) {
    const double value = std::ldexp(std::uniform_real_distribution(1.0, 2.0)(random), power);
    for (const char* format : {"%a", "%.16e", "%.30g", "%.340f"}) {
      ASSERT_EQ(std::strtod(formatted(format, value).c_str(), nullptr), value) << format << ' ' << value;
    }
  }
}

// Whether the exact value has 18 significant digits or fewer, so that rounding may meet a tie, which the C library
// takes to the even digit.
bool mayBeATie(double value) {
  const std::string exact = reference("%.60e", value);  // digit k at index k, from the second on
  return exact.substr(19, 61 - 18).find_first_not_of('0') == std::string::npos;
}

// Up to 17 digits those of the C library, past them zeros.
TEST(Floating, DigitsAreThoseOfTheExactValue) {
  std::mt19937_64 random(2);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> power(-1074, 1023);
  std::uniform_real_distribution<double> up_to(0.0, 1e5);
  int checked = 0;
  for (int i = 0; i < 50000; ++i) {
    const double value = std::ldexp(mantissa(random), power(random));
    const double small = up_to(random);
    if (mayBeATie(value) || mayBeATie(small)) continue;
    ++checked;
    for (const char* format : {"%.16e", "%.15e", "%.9e", "%.17g", "%g"}) {
      ASSERT_EQ(formatted(format, value), reference(format, value)) << format;
    }
    std::string zeros_behind = reference("%.16e", value);
    zeros_behind.insert(zeros_behind.find('e'), 13, '0');
    ASSERT_EQ(formatted("%.29e", value), zeros_behind);
    for (const char* format : {"%.0f", "%.3f", "%.11f"}) ASSERT_EQ(formatted(format, small), reference(format, small));
  }
  EXPECT_GT(checked, 45000);
}

TEST(Floating, PaddedDigitsRunOutIntoZeros) {
  std::string out;
  const auto append = [](int c, void* context) { static_cast<std::string*>(context)->push_back(static_cast<char>(c)); };
  for (const auto& [text, count, expected] : std::initializer_list<std::tuple<const char*, int, const char*>>{
           {"1875", 7, "1875000"}, {"1875", 2, "18"}, {"", 3, "000"}, {"9", 0, ""}}) {
    out.clear();
    gen_fmt_put_padded(text, count, &out, append);
    EXPECT_EQ(out, expected) << text << ' ' << count;
  }
  gen_fmt_put_padded("12", 4, &out, nullptr);  // nowhere to put them
}

}  // namespace
