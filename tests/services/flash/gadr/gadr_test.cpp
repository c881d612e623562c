/*
 * Checks the functions on gadr, a 64-bit address held as two halves, whose meaning depends on the
 * global gadrMode. call() and change() run one function in the four modes, 16-bit, segmented,
 * 32-bit and 64-bit, and give an array with one result for each, so an expectation lists the modes
 * in that order. Warnings and errors go to stderr, where stderrOf collects them. Code that does
 * not go through byMode runs in the mode that is set, which the first GadrMode test both expects
 * and leaves at 32-bit.
 */
#include "services/flash/gadr/gadr.h"

#include <gmock/gmock.h>

#include <array>
#include <string>

#include "services/flash/gadr/gadr_arithmetic.h"
#include "services/flash/gadr/gadr_mode.h"
#include "services/flash/gadr/gadr_range.h"
#include "services/flash/gadr/gadr_text.h"
#include "shared/core/allocation.h"
#include "shared/core/scope_guard.h"
#include "support/stderr_of.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr uint64_t kInvalid = UINT64_MAX;
constexpr auto at = gadr_from_u64;

// The results of `action` in the modes 16-bit, segmented, 32-bit and 64-bit.
template <typename Action>
auto byMode(Action action) {
  std::array<decltype(action()), 4> results{};
  for (int32_t mode = 0; mode < 4; ++mode) {
    // Puts the former mode back at the end of the turn, so that no turn leaves its mode to what
    // follows.
    const ScopedValue in_mode(gadrMode, mode);
    results[mode] = action();
  }
  return results;
}

template <typename Function, typename... Arguments>
auto call(Function function, Arguments... arguments) {
  return byMode([&] {
    const auto result = function(arguments...);
    // The results have to be comparable after the mode has changed back: an address becomes its
    // 64-bit value, and text is copied into a std::string, which compares by content and not by
    // pointer. The result is declared const, so the type to test for is const gadr.
    if constexpr (std::is_same_v<decltype(result), const gadr>) {
      return gadr_to_u64(result);
    } else if constexpr (std::is_pointer_v<decltype(result)>) {
      return std::string(result);
    } else {
      return result;
    }
  });
}

// What a function leaves in its first argument, which starts as `value`.
template <typename Function, typename... Arguments>
auto change(Function function, uint64_t value, Arguments... arguments) {
  return byMode([&] {
    gadr address = at(value);
    function(&address, arguments...);
    return gadr_to_u64(address);
  });
}

TEST(GadrMode, ModesHaveNamesAndEncodings) {
  EXPECT_EQ(gadr_set_mode(GadrMode::k64Bit), GadrMode::k32Bit);
  EXPECT_EQ(gadr_set_mode(GadrMode::k32Bit), GadrMode::k64Bit);
  EXPECT_THAT(byMode([] { return std::string(adr_name_from_mode(gadr_get_mode())); }),
              ElementsAre("16bit", "16bit-16seg", "32bit", "64bit"));
  EXPECT_THAT(byMode([] { return gadr_encoding_from_mode(gadr_get_mode()); }), ElementsAre(2, 66, 4, 8));
  EXPECT_EQ(gadr_mode_from_encoding(66), 1);
  EXPECT_EQ(gadr_get_mode_for_adr_byte_size(2, 2), 1);
  EXPECT_EQ(gadr_get_mode_for_adr_byte_size(8, 0), 3);
}

TEST(GadrMode, UnknownArgumentsAreReported) {
  const std::string errors = stderrOf([] {
    EXPECT_STREQ(adr_name_from_mode(4), "unknown");
    EXPECT_EQ(gadr_encoding_from_mode(-1), 4);
    EXPECT_EQ(gadr_mode_from_encoding(3), 2);
    EXPECT_EQ(gadr_get_mode_for_adr_byte_size(4, 2), 2);
  });
  for (const char* text :
       {"[adr_name_from_mode]: unknown mode!", "[gadr_encoding_from_mode]: unknown mode!",
        "[gadr_mode_from_encoding]: unknown mode!", "[gadr_get_mode_for_adr_byte_size]: bad adr parameters"}) {
    EXPECT_THAT(errors, HasSubstr(text));
  }
}

TEST(Gadr, PredicatesLookAtWhatTheModeUses) {
  // 0x10000 has low 16 bits of 0, which counts as zero in the segmented mode alone.
  EXPECT_THAT(call(gadr_is_zero, at(0x10000)), ElementsAre(false, true, false, false));
  EXPECT_THAT(call(gadr_is_nonzero, at(0x1'00000000)), ElementsAre(true, true, true, true));
  EXPECT_THAT(call(gadr_is_invalid, at(0xffff)), ElementsAre(true, true, false, false));
  EXPECT_THAT(call(gadr_is_valid, at(0xffffffff)), ElementsAre(false, false, false, true));
  EXPECT_THAT(call(gadr_is_zero_or_invalid, at(0x1'00000000)), ElementsAre(true, true, true, false));
  EXPECT_THAT(call(gadr_is_zero_or_invalid, at(0x10000)), ElementsAre(false, false, false, false));
  EXPECT_THAT(call(gadr_is_nonzero_valid, at(0x10000)), ElementsAre(false, false, true, true));
  EXPECT_THAT(call(gadr_is_nonzero_valid, at(kInvalid)), ElementsAre(false, false, false, false));
}

TEST(Gadr, ValidatingClearsAHighHalfThatDoesNotFit) {
  const auto fits = [](gadr address) { return gadr_validate(&address, false); };
  EXPECT_EQ(stderrOf([&] { EXPECT_THAT(call(fits, at(0x10000)), ElementsAre(false, true, true, true)); }), "");
  EXPECT_THAT(call(fits, at(0xffffffff)), ElementsAre(true, true, true, true));
  EXPECT_THAT(call(fits, at(kInvalid)), ElementsAre(true, true, true, true));

  const std::string warnings = stderrOf([] {
    // Validation clears the high half only: in 16-bit mode the 2 above the low 16 bits of 0x20003
    // stays.
    EXPECT_THAT(change(gadr_validate, 0x1'00020003, true), ElementsAre(0x20003, 0x20003, 0x20003, 0x1'00020003));
  });
  for (const std::string form : {"16bit", "16bit_16seg", "32bit"}) {
    EXPECT_THAT(warnings, HasSubstr("gadr: invalid " + form + " address format"));
  }
}

TEST(Gadr, ComparisonIsUnsignedAndByMode) {
  // 16-bit mode compares 2 with 2; the next two compare 0x10002 with 0x80000002, which a signed
  // comparison would take for negative; 64-bit mode is decided by the high halves, 1 against 0.
  EXPECT_THAT(call(gadr_compare, at(0x1'00010002), at(0x80000002)), ElementsAre(0, -1, -1, 1));
  EXPECT_THAT(call(gadr_equal, at(0x1'00010002), at(0x10002)), ElementsAre(true, true, true, false));
  EXPECT_THAT(call(gadr_less, at(0x10002), at(0x3)), ElementsAre(true, false, false, false));
  EXPECT_THAT(call(gadr_compare_u64, at(0x1'00010002), 0x1'00010002), ElementsAre(-1, -1, -1, 0));
  EXPECT_THAT(call(gadr_less_equal_u32, at(0x1'00010002), 0x10002), ElementsAre(true, true, true, false));
  EXPECT_THAT(call(gadr_less_u32, at(0x10002), 0x10002), ElementsAre(true, false, false, false));
}

TEST(Gadr, MinimumAndMaximum) {
  const std::string errors = stderrOf([] {
    EXPECT_THAT(change(gadr_min, 0, at(0x1'00010001), at(0x20000)), ElementsAre(0x10001, 0x10001, 0x10001, 0x20000));
    EXPECT_THAT(change(gadr_max, 0, at(0x1'00000001), at(2)), ElementsAre(2, 2, 2, 0x1'00000001));
    const gadr a, b;
    EXPECT_THAT(byMode([&] { return &gadr_min_ref(a, b); }), ElementsAre(&b, &b, &b, &b));
    EXPECT_THAT(byMode([&] { return &gadr_max_ref(a, b); }), ElementsAre(&b, &b, &b, &a));
  });
  EXPECT_THAT(errors, HasSubstr("gadr: unimplemented 16bit case"));
}

TEST(GadrArithmetic, CarriesStopWhereTheModeEnds) {
  constexpr uint64_t kTop = 0x7'ffffffff;
  // The segmented mode adds segments and offsets apart: 1 + 2 = 3, and 0xffff + 2 wraps to 1
  // without a carry, giving 0x30001. In 32-bit mode the carry goes through, giving 0x40001.
  EXPECT_THAT(change(gadr_add, 0, at(0x7'0001ffff), at(0x20002)), ElementsAre(1, 0x30001, 0x40001, 0x7'00040001));
  EXPECT_THAT(change(gadr_sub_assign, 0x7'00010000, at(0x20001)),
              ElementsAre(0xffff, 0xffffffff, 0xfffeffff, 0x6'fffeffff));
  EXPECT_THAT(change(gadr_add_u64, 0, at(kTop), 2), ElementsAre(1, 0xffff0001, 1, 0x8'00000001));
  EXPECT_THAT(change(gadr_sub_i32, 0, at(kTop), -2), ElementsAre(1, 0xffff0001, 1, 0x8'00000001));
  // Unlike gadr_add, the adding assignments keep what lies above the part they change. In both
  // 16-bit modes 0xffff + 2 leaves 1 in the low 16 bits under the old 0x7'ffff.
  EXPECT_THAT(change(gadr_add_assign, kTop, at(0x10002)),
              ElementsAre(0x7'ffff0001, 0x7'ffff0001, 0x7'00010001, 0x8'00010001));
  EXPECT_THAT(change(gadr_add_assign_i32, 0x7'00000000, -1),
              ElementsAre(0x7'0000ffff, 0x7'0000ffff, kTop, 0x6'ffffffff));
  EXPECT_THAT(change(gadr_add_assign_i32_if_valid, 0xffff, 1), ElementsAre(0xffff, 0xffff, 0x10000, 0x10000));
  // INT32_MIN has no positive counterpart in 32 bits, so the subtraction must widen it before it
  // is negated.
  EXPECT_THAT(call(gadr_minus_int, at(0), INT32_MIN), ElementsAre(0, 0, 0x80000000, 0x80000000));
  EXPECT_THAT(call(gadr_plus_uint, at(1), UINT32_MAX), ElementsAre(0, 0, 0, 0x1'00000000));
  EXPECT_THAT(call(gadr_plus_raw64, at(kTop), 1), testing::Each(0x8'00000000));
  EXPECT_THAT(change(gadr_sign_extend, 0x80000000),
              ElementsAre(0x80000000, 0x80000000, 0x80000000, 0xffffffff'80000000));
  // In 32-bit mode the difference is taken as an unsigned 32-bit number and not sign-extended, so
  // 1 - 3 gives 0xfffffffe.
  EXPECT_THAT(call(gadr_diff64, at(1), at(3)), ElementsAre(-2, -2, 0xfffffffe, -2));
  EXPECT_THAT(call(gadr_diff32, at(0x10001), at(3)), ElementsAre(-2, -2, 0xfffe, 0xfffe));

  gadr counter = at(5);
  EXPECT_EQ(gadr_post_inc(&counter).lo, 5U);
  EXPECT_EQ(gadr_post_dec(&counter).lo, 6U);
  EXPECT_EQ(counter.lo, 5U);
}

TEST(GadrArithmetic, ScalingSparesInvalidAddresses) {
  // 6 is no power of two: the first three modes multiply by it (0x8001 * 6 ends in 0x0006), while
  // 64-bit mode multiplies by 4, the power below it.
  EXPECT_THAT(change(gadr_mul_pow2, 0x1'00018001, 6), ElementsAre(0x1'00010006, 0x1'00010006, 0x90006, 0x4'00060004));
  EXPECT_THAT(change(gadr_div_pow2, kInvalid, 16), ElementsAre(kInvalid, kInvalid, 0xffffffff, kInvalid >> 4));
  EXPECT_THAT(change(gadr_div_pow2, 0x1234, 0), testing::Each(0x1234));
  EXPECT_THAT(call(gadr_shl_value, at(1), 40), ElementsAre(0, 0, 0, 0x100'00000000));
  EXPECT_THAT(call(gadr_shr_value, at(0x1'80000000), 31), ElementsAre(0x1'80000000, 0x1'80000000, 1, 3));
}

TEST(GadrArithmetic, Alignment) {
  EXPECT_THAT(change(gadr_align_up, 0x1'fffff001, 0x1000),
              ElementsAre(0x1'ffff0000, 0x1'ffff0000, 0x1'00000000, 0x2'00000000));
  EXPECT_THAT(change(gadr_align_up, 0x1001, 0), testing::Each(0x1001));
  // With 10, the remainder is taken from the low part alone: 7 - 7 = 0 in the 16-bit modes, and
  // 0x10007 = 65543 less 3 gives 65540 = 0x10004 in the others, where the high half takes no part.
  EXPECT_THAT(change(gadr_align_down, 0x1'00010007, 10),
              ElementsAre(0x1'00010000, 0x1'00010000, 0x1'00010004, 0x1'00010004));
  EXPECT_THAT(change(gadr_align_down, kInvalid, 16), testing::Each(kInvalid));
  EXPECT_THAT(stderrOf([] { change(gadr_align_up, 1, 3); }),
              HasSubstr("gadr_align_up: expected alignment to be power of 2"));
}

TEST(GadrRange, EndsAreExclusiveAndRangesMayWrap) {
  EXPECT_THAT(call(gadr_classify, at(0xf), at(0x10), at(0x20)), testing::Each(-1));
  EXPECT_THAT(call(gadr_classify, at(0x1'00010010), at(0x10), at(0x20)), ElementsAre(0, 1, 1, 1));
  EXPECT_THAT(call(gadr_classify_size, at(0x20), at(0x10), 0x10), testing::Each(1));
  EXPECT_THAT(call(gadr_classify_u32, at(0x1'00000010), 0x10, 0x20), ElementsAre(0, 0, 0, 1));
  // Start plus size wraps round to 0x10, so the range covers the top 16 and the lowest 16
  // addresses. 5 is inside; 0x10, the exclusive end, is below the start and gives -1.
  EXPECT_THAT(call(gadr_classify_size64, at(5), at(0xffffffff'fffffff0), 0x20), testing::Each(0));
  EXPECT_THAT(call(gadr_classify_size64, at(0x10), at(0xffffffff'fffffff0), 0x20), testing::Each(-1));
  EXPECT_THAT(call(gadr_classify_u32_size, at(5), 0xfffffff0, 0x20), testing::Each(0));
  EXPECT_THAT(call(gadr_classify_u32_size, at(0x1'00000010), 0xfffffff0, 0x20), ElementsAre(-1, -1, -1, 1));
  // A wrapped range is valid while its length is less than half of the mode's space. From 0x8001
  // to 0 are 0x7fff bytes in 16-bit mode, but far more than half in the wider ones.
  EXPECT_THAT(call(gadr_range_is_valid, at(0x8001), at(0)), ElementsAre(true, false, false, false));
  EXPECT_THAT(call(gadr_range_is_valid, at(0x80000001), at(0)), ElementsAre(false, true, true, false));
  EXPECT_THAT(call(gadr_range_is_valid, at(0x80000000), at(0)), ElementsAre(true, false, false, false));

  const std::string warnings = stderrOf([] {
    EXPECT_THAT(call(gadr_classify, at(5), at(0x8000), at(0x10)), testing::Each(-1));
    EXPECT_THAT(call(gadr_classify, at(0x8000), at(0x8000), at(0x10)), testing::Each(1));
  });
  EXPECT_THAT(warnings, HasSubstr("gadr: invalid range"));
}

struct Parsed {
  const char* text;
  uint64_t value;
  const char* rest;
};

TEST(GadrText, ParsesHexadecimalGroups) {
  // Sixteen digits are taken at most, so the last f is left over; nine digits split into 1 and
  // eight for the low half.
  for (const Parsed& expected : {Parsed{" \t0X12345678_9abcdeF0f", 0x12345678'9abcdef0, "f"},
                                 {"0x123456789", 0x1'23456789, ""},
                                 {"1_2", 1, "_2"},
                                 {"0x12345678g", 0x12345678, "g"}}) {
    gadr address;
    EXPECT_STREQ(gadr_parse_hex(expected.text, &address.lo, &address.hi), expected.rest);
    EXPECT_EQ(gadr_to_u64(address), expected.value) << expected.text;
  }

  const auto scan = [](gadr* address) {
    // Read as hexadecimal, the low 16 bits 8 halve to 4 and the low 32 bits 0x40008 to 0x20004;
    // 64-bit mode reports the scale and leaves the value undivided. Only the comma is left for the
    // second scan, which fails.
    const char* cursor = "100040008,";
    EXPECT_TRUE(gadr_scan_next(&cursor, 2, address));
    gadr next;
    EXPECT_FALSE(gadr_scan_next(&cursor, 1, &next));
  };
  EXPECT_THAT(stderrOf([&] { EXPECT_THAT(change(scan, 0), ElementsAre(4, 4, 0x20004, 0x1'00040008)); }),
              HasSubstr("[gadr_scan]: illegal scale factor"));

  // The 64-bit mode divides by nothing, so a scale of 0 is as illegal there as any other but 1.
  const ScopedValue in_64bit_mode(gadrMode, int32_t{GadrMode::k64Bit});
  gadr address = at(7);
  EXPECT_THAT(stderrOf([&] { EXPECT_STREQ(gadr_scan("100040008,", 0, &address), ","); }),
              HasSubstr("[gadr_scan]: illegal scale factor"));
  EXPECT_EQ(gadr_to_u64(address), 0x1'00040008);
}

TEST(GadrText, ParsesNumbersOfAnyLength) {
  // The number of digits is no limit as long as the surplus ones are leading zeros. A null text
  // gives the invalid address and a null rest.
  for (const Parsed& expected : {Parsed{"100 ", 100, " "},
                                 {"010", 8, ""},
                                 {"0xffffffff", 0xffffffff, ""},
                                 {"0x123456789+", 0x1'23456789, "+"},
                                 {"0xabc_00000001", 0xabc'00000001, ""},
                                 {"0x00000000000000000000000000000000000000000000000200000003", 0x2'00000003, ""},
                                 {nullptr, kInvalid, nullptr}}) {
    gadr address;
    EXPECT_STREQ(gadr_from_string(&address, expected.text, 0), expected.rest);
    EXPECT_EQ(gadr_to_u64(address), expected.value);
  }
}

TEST(GadrText, FormatsByWidth) {
  const struct {
    uint64_t value;
    // The width counts bytes: 2 cuts 0x12345 to 0x2345, and 6 keeps two bytes of the high half. 0
    // means as few digits as needed, and 9 or -1 gives the full 8 bytes.
    int width;
    char separator;
    const char* text;
  } cases[] = {
      {0, 0, 0, "0"},
      {0x12345, 0, '_', "0x12345"},
      {0x12345, 2, 0, "0x2345"},
      {0x5, 4, '_', "0x00000005"},
      {0x1'00000002, 2, '%', "0x1%00000002"},
      {0xabcdef'00000001, 6, 0, "0xcdef00000001"},
      {0x1'00000002, 9, '_', "0x00000001_00000002"},
      {0x2, -1, 0, "0x0000000000000002"},
  };
  for (const auto& [value, width, separator, text] : cases) {
    EXPECT_STREQ(gadr_to_string_sep(at(value), width, separator), text);
  }
  EXPECT_STREQ(gadr_to_string(at(0), 0, 0), "0x0");
  EXPECT_STREQ(OwnedString(gadr_to_new_string(at(0x1'00000002), 5)).get(), "0x0100000002");

  EXPECT_THAT(call(gadr_print, at(0x1'00020003)), ElementsAre("0x3", "0x20003", "0x20003", "0x1_00020003"));
  EXPECT_THAT(call(gadr_print_fixed, at(0x1'00020003)),
              ElementsAre("0x0003", "0x00020003", "0x00020003", "0x00000001_00020003"));
  EXPECT_THAT(call(gadr_print_fixed, at(3)), ElementsAre("0x0003", "0x0003", "0x00000003", "0x00000000_00000003"));

  // Successive calls return different buffers, so the first text must survive the second call.
  const char* first = gadr_print(at(1));
  EXPECT_STREQ(gadr_print(at(2)), "0x2");
  EXPECT_STREQ(first, "0x1");
}

}  // namespace
