/*
 * Compares what the writers add to a message with the exact text expected, down to the blanks,
 * starting at byte 44 behind the header. Fixed cases cover words, names, strings and nesting.
 * Numbers are checked against snprintf over many widths, and those messages are finalized first,
 * so that stray bytes behind the text would show up in the padding.
 */
#include "shared/stp_transport/messages/text_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "packets.h"

namespace {

using M = STPMessage*;

TEST(TextWriter, WritesEachItemWithExactlyItsBlanks) {
  // A 32-bit number takes as few digits as it can, a 64-bit one at least nine, so 0 becomes
  // 0x000000000. Quoted text escapes newline, quote and backslash and passes other bytes such as
  // the tab through; raw strings escape nothing. A count of -1 leaves the count out. The length
  // given to stp_ascii_put_bytes is an upper limit, as a NUL ends the copy sooner.
  const struct {
    std::function<void(M)> write;
    const char* text;
  } cases[] = {
      {[](M m) { stp_ascii_put_word(m, "detect"); }, "detect "},
      {[](M m) { stp_ascii_put_word(m, nullptr); }, " "},
      {[](M m) { stp_ascii_put_name(m, "name", "server"); }, "name:server "},
      {[](M m) { stp_ascii_put_name(m, "name", ""); }, "name: "},
      {[](M m) { stp_ascii_put_u32(m, "a", 0); }, "a:0x0 "},
      {[](M m) { stp_ascii_put_u32(m, "a", 0xDEADBEEF); }, "a:0xdeadbeef "},
      {[](M m) { stp_ascii_put_u64(m, "a", 0); }, "a:0x000000000 "},
      {[](M m) { stp_ascii_put_u64(m, "a", 0xFFFFFFFF); }, "a:0x0ffffffff "},
      {[](M m) { stp_ascii_put_u64(m, "a", 0x1200000005); }, "a:0x1200000005 "},
      {[](M m) { stp_ascii_put_elem_u64(m, UINT64_MAX); }, "0xffffffffffffffff "},
      {[](M m) { stp_ascii_put_string(m, "s", nullptr); }, "s:null "},
      {[](M m) { stp_ascii_put_string(m, "s", ""); }, "s:\"\" "},
      {[](M m) { stp_ascii_put_quoted(m, "a\n\"b\"\\\t\xE9"); }, "\"a\\n\\\"b\\\"\\\\\t\xE9\" "},
      {[](M m) { stp_ascii_put_raw_string(m, "fmt", "a\\\n"); }, "fmt:\"a\\\n\" "},
      {[](M m) { stp_ascii_put_elem_raw_string(m, ""); }, "\"\" "},
      {[](M m) { stp_ascii_put_array_begin(m, "data", -1); }, "data:[ "},
      {[](M m) { stp_ascii_put_raw(m, "a b"); }, "a b"},
      {[](M m) { stp_ascii_put_bytes(m, "abc", 2); }, "ab"},
      {[](M m) { stp_ascii_put_bytes(m, "\0bc", 3); }, ""},
  };
  for (const auto& [write, text] : cases) {
    STPMessage message = outgoing();
    write(&message);
    EXPECT_EQ(message.storage.view().substr(44), text);
  }
}

TEST(TextWriter, NestsStructuresAndArrays) {
  STPMessage message("verify");
  stp_ascii_put_struct_begin(&message, "einfo");
  stp_ascii_put_struct_end(&message);
  // The count is written as given, 18 as 0x12, and is not compared with the three elements that
  // follow.
  stp_ascii_put_array_begin(&message, "list", 18);
  stp_ascii_put_elem_struct_begin(&message);
  stp_ascii_put_u32(&message, "id", 1);
  stp_ascii_put_struct_end(&message);
  stp_ascii_put_elem_array_begin(&message, 0);
  stp_ascii_put_array_end(&message);
  stp_ascii_put_elem_u32(&message, 2);
  stp_ascii_put_array_end(&message);

  EXPECT_STREQ(stp_ascii_body(&message), "verify einfo:{  } list:(0x12 )[ { id:0x1  } (0x0 )[  ] 0x2  ] ");
}

template <typename T>
void expectTheTextOfPrintf(const std::vector<T>& values) {
  // The longest item, 0x and eight digits with a blank, takes 11 characters and a NUL of the 16.
  // Braces around the value reject at compile time an element type that does not fit into
  // unsigned.
  std::string expected;
  for (const T value : values) {
    char text[16];
    expected.append(text, std::snprintf(text, sizeof text, "0x%x ", unsigned{value}));
  }
  // Rounds up to whole words and adds the closing one: "0x12 " has 5 characters, so 8 and then 12.
  // An empty array gives 4.
  expected.resize((expected.size() + 3) / 4 * 4 + 4, '\0');

  STPMessage message = outgoing();
  stp_ascii_put_elems(&message, values);
  message.finalize(2);
  EXPECT_EQ(message.storage.view().substr(44), expected);
}

// Every number of digits, each digit value in each place, and what lies behind the blank.
TEST(TextWriter, SixtyFourBitNumbersHaveTheTextOfPrintf) {
  for (int shift = 0; shift < 64; ++shift) {
    for (const uint64_t digits : {uint64_t{1}, uint64_t{0xF}, uint64_t{0x123456789ABCDEF0} >> (shift & ~3)}) {
      // The added bit sets the width: shift 9 with digits 1 gives 0x202, and shift 63 fills all
      // sixteen digits.
      const uint64_t value = digits << (shift & 3) | uint64_t{1} << shift;
      char text[32];
      std::snprintf(text, sizeof text, "0x%09llx ", static_cast<unsigned long long>(value));

      STPMessage message = outgoing();
      stp_ascii_put_elem_u64(&message, value);
      // A second number directly behind the first shows that the first ended right after its
      // blank.
      stp_ascii_put_elem_u32(&message, static_cast<uint32_t>(value));
      std::snprintf(text + std::strlen(text), 16, "0x%x ", static_cast<unsigned>(value));
      message.finalize(2);
      std::string expected = text;
      expected.resize((expected.size() + 3) / 4 * 4 + 4, '\0');
      EXPECT_EQ(message.storage.view().substr(44), expected) << std::hex << value;
    }
  }
}

TEST(TextWriter, WholeArraysHaveTheTextOfPrintfAndCleanPadding) {
  std::vector<uint8_t> bytes;
  // Every byte value occurs, in arrays of 1 to 256 elements. Items from 255 down to 16 take five
  // characters each, so the text length passes through every remainder modulo four and each amount
  // of padding is met.
  for (int value = 255; value >= 0; --value) {
    bytes.push_back(static_cast<uint8_t>(value));
    expectTheTextOfPrintf(bytes);
  }
  expectTheTextOfPrintf<uint8_t>({});
  expectTheTextOfPrintf<uint16_t>({0, 0xF, 0x10, 0x100, 0xFFF, 0xFFFF});
  expectTheTextOfPrintf<uint32_t>({0, 0x10000, 0x0FFFFFFF, 0x10000000, 0xFFFFFFFF});
}

}  // namespace
