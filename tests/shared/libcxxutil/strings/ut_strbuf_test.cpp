/*
 * Exercises UTStrBuf, a growing text buffer whose start can be moved forward by a cursor. The
 * cases fix its capacities, its handling of NULs and odd counts, and what remains visible once
 * text has been consumed. Several end in detach, which hands the text over to the caller.
 */
#include "shared/libcxxutil/strings/ut_strbuf.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/taken.h"

namespace {

using namespace std::string_view_literals;

TEST(UTStrBuf, GrowsGeometrically) {
  UTStrBuf buffer;
  // The loop also visits the literal's terminator, which appendChar ignores. Seven characters and
  // a terminator fill the capacity of 8; the next one raises it to 2 * 8 + 1 = 17.
  for (const char c : "1234567") buffer.appendChar(c);
  EXPECT_EQ(buffer.capacity(), 8);
  buffer.appendChar('8');
  EXPECT_EQ(buffer.capacity(), 17);
  EXPECT_STREQ(buffer.c_str(), "12345678");

  UTStrBuf reserved;
  reserved.reserve(10);
  reserved.reserve(18);
  EXPECT_EQ(reserved.capacity(), 19);
}

TEST(UTStrBuf, OnlyAppendNulAddsANul) {
  UTStrBuf buffer(0);
  buffer.append("abc", 2);
  // A count beyond the end stops at the terminator, so just d is added; the count of -1 below adds
  // nothing.
  buffer.append("d", 5);
  buffer.append("e", -1);
  buffer.append(nullptr);
  buffer.appendNul();
  EXPECT_EQ(buffer.lastChar(), '\0');
  buffer.appendChar('f');
  EXPECT_EQ(UTStrBuf(buffer).view(), "abd\0f"sv);
  buffer.clear();
  buffer.appendNul();
  buffer.appendNul();
  EXPECT_EQ(buffer.view(), "\0\0"sv);
}

TEST(UTStrBuf, WorksFromItsCursor) {
  UTStrBuf buffer("# \tkey=value \t");
  buffer.advanceOne();
  buffer.skipBlanks();
  // The visible text is now key=value, and all positions count from its k. The consumed # can no
  // longer be found.
  buffer.trimTrailingBlanks();
  EXPECT_EQ(buffer.firstChar(), 'k');
  EXPECT_EQ(buffer.find('e', 2), 8);
  EXPECT_EQ(buffer.find("=v"), 3);
  EXPECT_EQ(buffer.find("#"), -1);
  EXPECT_EQ(buffer.substr(4, -1).view(), "value");
  EXPECT_EQ(buffer.substr(4, -2).view(), "");
  char out[] = ".....";
  // Copies lue from position 6 to the end without a terminator, so the dots behind it survive.
  EXPECT_EQ(buffer.copyOut(out, -1, 6), 3);
  EXPECT_STREQ(out, "lue..");
  // Position 9 is the end and -2 is no valid count, so neither of these two calls changes
  // anything.
  buffer.erase(9, 1);
  buffer.erase(0, -2);
  buffer.erase(1, 3);
  EXPECT_STREQ(buffer.c_str(), "kvalue");
  buffer.erase(4, 99);
  buffer.dropLast();
  EXPECT_EQ(taken(buffer.detach()), "kva");
}

TEST(UTStrBuf, ConsumedToItsEndIsEmpty) {
  auto* buffer = new UTStrBuf("a b", 2);
  // The cursor stops at the end of the two characters, and the calls that follow must cope with an
  // empty text.
  buffer->advance(99);
  buffer->dropLast();
  buffer->trimTrailingBlanks();
  EXPECT_EQ(buffer->length(), 0);
  EXPECT_EQ(buffer->lastChar(), '\0');
  EXPECT_EQ(taken(buffer->detach(true)), "");
}

TEST(UTStrBuf, ArgumentsMayBeItsOwnText) {
  UTStrBuf buffer("abc");
  buffer = std::as_const(buffer);
  buffer = buffer.c_str() + 1;
  // The source lies in the buffer that may have to grow, so it must stay readable until it has
  // been copied.
  buffer.append(buffer.c_str());
  buffer.appendQuoted(buffer.c_str());
  EXPECT_STREQ(buffer.c_str(), R"(bcbc"bcbc")");
}

TEST(UTStrBuf, Quotes) {
  UTStrBuf buffer;
  buffer.appendQuoted("");
  buffer.appendQuoted(nullptr);
  buffer.appendQuotedIfNeeded("a\\");
  // A double quote calls for quoting, while the lone backslash above does not. In the next call
  // the limit cuts the text to b before the blank can count.
  buffer.appendQuotedIfNeeded("\"\\", 9);
  buffer.appendQuotedIfNeeded("b c", 1);
  EXPECT_STREQ(buffer.c_str(), R"(""a\"\"\\"b)");
}

}  // namespace
