/*
 * Exercises a byte buffer with separate read and write positions: values are put into one buffer,
 * its bytes are compared with a literal, and a second buffer holding those bytes reads them back.
 * Values are aligned relative to the start of the buffer, and `lowWordFirst` changes the layout of
 * 64-bit values and arrays, so both sides must set it alike. Other tests feed damaged lengths,
 * counts and positions, which must end in null, zero or a clipped position. The rest covers
 * growth, line handling and conversion of line ends.
 */
#include "shared/libcxxutil/containers/ut_byte_buf.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

#include "support/taken.h"

namespace {

using namespace std::string_view_literals;

// Holds exactly these bytes, so that the sanitizer sees any read beyond them.
struct Received : UTByteBuf {
  explicit Received(std::string_view bytes, bool low_word_first = false)
      : UTByteBuf(bytes.data(), static_cast<int>(bytes.size())) {
    lowWordFirst = low_word_first;
  }
};

TEST(UTByteBuf, WritesAndReadsAlignedValues) {
  // A value is padded to its own size: the 16-bit one skips a byte, and the integer after the 4
  // skips three. A string is its length including the NUL, 3 for "ab", then the text; null is a
  // length of 0.
  constexpr std::string_view kBytes =
      "\x01\0\x03\x02"
      "\x04\0\0\0"
      "\x08\x07\x06\x05"
      "\0\0\x80\x3F"
      "\x03\0\0\0ab\0\0"
      "\0\0\0\0"sv;
  UTByteBuf out;
  out.putByte(1);
  out.putInt16(0x0203);
  out.putByte(4);
  out.putInt32(0x05060708);
  out.putFloat(1.0f);
  out.putString("ab");
  out.putString(nullptr);
  EXPECT_EQ(out.view(), kBytes);

  Received in(kBytes);
  EXPECT_EQ(in.getByte(), 1);
  EXPECT_EQ(in.getInt16(), 0x0203);
  EXPECT_EQ(in.getByte(), 4);
  EXPECT_EQ(in.getInt32(), 0x05060708u);
  EXPECT_EQ(in.getFloat(), 1.0f);
  // Sixteen bytes are read so far, the length takes four, so the text starts at 20 and ends behind
  // its NUL at 23. Peeking moves `offset` and leaves the read position for `getString`.
  int offset = in.readPos();
  EXPECT_EQ(in.peekStringRefAt(&offset), in.data() + 20);
  EXPECT_EQ(offset, 23);
  EXPECT_EQ(taken(in.getString()), "ab");
  EXPECT_EQ(in.getString(), nullptr);
  EXPECT_EQ(in.remaining(), 0);
}

TEST(UTByteBuf, TheFlagChoosesWordOrderAndSizeBytes) {
  // The low word of this number is "ABCD" in memory and the high word "EFGH", so the order of the
  // words can be read off the bytes.
  const uint64_t wide = 0x4847464544434241;
  const uint16_t shorts[] = {0x6261, 0x6463};
  const std::pair<bool, std::string_view> cases[] = {
      {false, "EFGHABCD\0\0\xF0\x3F\0\0\0\0EFGHABCD\x02\0\0\0abcd"sv},
      {true, "ABCDEFGH\0\0\0\0\0\0\xF0\x3F\x08\0\0\0ABCDEFGH\x02\0\0\0\x02\0abcd"sv},
  };
  for (const auto& [flag, bytes] : cases) {
    UTByteBuf out;
    out.lowWordFirst = flag;
    out.putInt64(wide);
    out.putDouble(1.0);
    // With the flag set, a byte with the element size comes before the elements, followed by
    // padding: 8 and three zeros here, 2 and one zero for the shorts. Without it the elements
    // follow at once.
    out.putArray(&wide, 1, 8);
    out.putCountedArray(shorts, 2, 2);
    EXPECT_EQ(out.view(), bytes);

    Received in(bytes, flag);
    EXPECT_EQ(in.getInt64(), wide);
    EXPECT_EQ(in.getDouble(), 1.0);
    uint64_t element = 0;
    in.getArray(&element, 1, 8);
    EXPECT_EQ(element, wide);
    int count = 0;
    const Owned<uint16_t[]> array(static_cast<uint16_t*>(in.getCountedArray(&count, 2)));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(array[1], shorts[1]);
  }
}

TEST(UTByteBuf, ArraysConvertFromTheStoredSize) {
  // The first byte is the stored element size, and each element is cut or widened to 16 bits. With
  // size 4, "abcd" and "efgh" give 0x6261 and 0x6665. Size 3 has no padding, so its second element
  // starts at "x".
  const std::pair<std::string_view, std::array<uint16_t, 2>> cases[] = {
      {"\x01\xFF\x02"sv, {0xFF, 2}},        {"\x04...abcdefgh"sv, {0x6261, 0x6665}},
      {"\x08...abcdefghij"sv, {0x6261, 0}},  // the second element is incomplete
      {"\x03uvwxyz"sv, {0x7675, 0x7978}},   {"\0"sv, {0, 0}},
  };
  for (const auto& [bytes, expected] : cases) {
    Received in(bytes, true);
    // Starting from 9 shows that missing elements are set to zero and not merely left out.
    std::array<uint16_t, 2> elements = {9, 9};
    in.getArray(elements.data(), 2, 2);
    EXPECT_EQ(elements, expected);
    EXPECT_EQ(in.remaining(), 0);
  }
}

TEST(UTByteBuf, AShortValueEndsTheData) {
  // One or two leftover bytes become the low bytes of the value, as "ab" gives 0x6261; none or
  // three give 0. In each case the read position ends up at the end of the data.
  const uint32_t expected[] = {0, 0x61, 0x6261, 0};
  for (int length = 0; length < 4; ++length) {
    Received in("....abc"sv.substr(0, 4 + length));
    in.skip(1);
    EXPECT_EQ(in.getInt32(), expected[length]);
    EXPECT_EQ(in.readPos(), 4 + length);
    EXPECT_EQ(in.getByte(), 0);
  }
}

TEST(UTByteBuf, StringLengthsAreNotTrusted) {
  // Three bytes follow each length, which claims 4, then -1 as a signed number, then the largest
  // int. A rejected length also uses up the rest of the data.
  for (const auto bytes : {"\x04\0\0\0ab\0"sv, "\xFF\xFF\xFF\xFFxy\0"sv, "\xFF\xFF\xFF\x7Fxy\0"sv}) {
    Received in(bytes);
    int offset = 0;
    EXPECT_EQ(in.peekStringRefAt(&offset), nullptr);
    EXPECT_EQ(in.getString(), nullptr);
    EXPECT_EQ(in.readPos(), 7);
  }
  Received unterminated("\x02\0\0\0ab"sv);
  int offset = 0;
  // A copy can be given a terminator of its own, but a reference into the buffer would have none,
  // so that call gives null.
  EXPECT_EQ(taken(unterminated.peekStringAt(&offset)), "ab");
  EXPECT_EQ(unterminated.getStringRef(), nullptr);
}

TEST(UTByteBuf, ArrayCountsAreNotTrusted) {
  const struct {
    std::string_view bytes;
    bool flag;
    int count;
  } cases[] = {
      {"\xFF\xFF\xFF\x7Fstuvwxyz."sv, false, 2},
      {"\xFF\xFF\xFF\xFFstuvwxyz"sv, false, 0},
      {"\xFF\xFF\xFF\x7F\x01xyz"sv, true, 3},
      {"\xFF\xFF\xFF\x7F\0xyz"sv, true, 0},
  };
  for (const auto& [bytes, flag, expected] : cases) {
    int count = -1;
    // The buffer is a temporary that is gone after this line, so the array must be storage of its
    // own. With elements of 4 bytes, the 9 that follow the first count hold 2; with a stored size
    // of 1, three bytes hold 3.
    const Owned<void> array(Received(bytes, flag).getCountedArray(&count, 4));
    EXPECT_EQ(count, expected);
    EXPECT_EQ(array == nullptr, expected == 0);
  }
}

TEST(UTByteBuf, NoReadOfNoiseLeavesTheData) {
  std::mt19937 random(1);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 24, '\0');
    // Zeros and small numbers make plausible lengths, while 0x7F, 0x80 and 0xFF make huge or
    // negative ones.
    for (char& byte : bytes) byte = "\0\0\0\0\x01\x02\x03\x04\x08\x7F\x80\xFF"[random() % 12];
    Received in(bytes, random() % 2);
    // Positions run from -4 to 27 while the data has at most 23 bytes, so both ends are overshot.
    in.seekRead(static_cast<int>(random() % 32) - 4);
    for (int step = 0; step < 4; ++step) {
      std::array<uint64_t, 3> elements{};
      // The remainder is taken before the shift, giving sizes 1, 2, 4 and 8; three elements of 8
      // bytes just fit `elements`.
      const int size = 1 << random() % 4;
      int count = 0;
      switch (random() % 5) {
        case 0: in.getInt64(); break;
        case 1: EXPECT_LE(taken(in.getString()).value_or("").size(), bytes.size()); break;
        case 2: in.getArray(elements.data(), 3, size); break;
        case 3: gen_free(in.getCountedArray(&count, size)); break;
        default:
          if (const char* s = in.getStringRef()) count = static_cast<int>(std::strlen(s));
      }
      ASSERT_LE(count, in.writePos());
      ASSERT_LE(in.readPos(), in.writePos());
    }
  }
}

TEST(UTByteBuf, WritingAtAnOffsetLeavesTheWritePosition) {
  UTByteBuf buffer;
  buffer.putRaw("......");
  int offset = 1;
  // Offset 1 is rounded up to 2 for the element size, so the result is 4. Below, 41 becomes 44, as
  // a 64-bit value is aligned to 4, and ends at 52.
  EXPECT_EQ(buffer.putArrayAt(&offset, "xy", 1, 2), 4);
  offset = 41;
  EXPECT_EQ(buffer.putInt64At(&offset, 0x4847464544434241), 52);
  offset = 200;
  EXPECT_EQ(buffer.putArrayAt(&offset, "z", 1, 1), 201);
  // Returns the write position from before, still 6, and makes the bytes written further on part
  // of the view. The gaps between them read as zero.
  EXPECT_EQ(buffer.seekWrite(201), 6);
  EXPECT_EQ(buffer.view(), "..xy.." + std::string(38, '\0') + "EFGHABCD" + std::string(148, '\0') + "z");
}

TEST(UTByteBuf, GrowsByDoublingAlsoForItsOwnBytes) {
  UTByteBuf buffer;
  buffer.putInt32(0x00636261);
  EXPECT_EQ(buffer.capacity(), 21);
  // Four of 21 bytes are used, and the 17 left are one short of 18, so the buffer grows to 21 * 2
  // + 18 = 60.
  char* room = buffer.reserve(18);
  EXPECT_EQ(buffer.capacity(), 60);
  *room++ = 'x';
  // `commit` takes the pointer behind the last byte written, so `room` has to be advanced first.
  buffer.commit(room);
  EXPECT_EQ(buffer.view(), "abc\0x"sv);

  Received full("abc\0"sv);
  // The source lies in the buffer itself, which may move while it grows, so the bytes must still
  // be found after that.
  full.putString(full.data());
  full.putRaw(full.view());
  EXPECT_EQ(full.view(), "abc\0\4\0\0\0abc\0abc\0\4\0\0\0abc\0"sv);
}

TEST(UTByteBuf, StartsWithTheCapacityAskedForAndGrowsOnRequest) {
  for (const auto& [asked, first, grown] : {std::tuple{-5, 0, 37}, {0, 0, 37}, {10, 10, 23}}) {
    UTByteBuf buffer(asked);
    EXPECT_EQ(buffer.capacity(), first) << asked;
    buffer.putInt16(0x6261);
    // `grow` enlarges the storage even where there is room: with 10 bytes, 8 of them free, it
    // makes 10 * 2 + 3 = 23.
    char* room = buffer.grow(3);
    EXPECT_EQ(buffer.capacity(), grown) << asked;
    EXPECT_EQ(room, buffer.data() + 2) << asked;
    // The new storage reads as zero.
    EXPECT_EQ(std::string_view(room, grown - 2), std::string(grown - 2, '\0')) << asked;
  }
}

TEST(UTByteBuf, PositionsStayInBounds) {
  Received in("abcdefgh");
  in.seekRead(2);
  in.limit(4);
  EXPECT_EQ(in.unread(), "cdef");
  // Moves return the position they started from: this one stops at the end, 6, as the next result
  // shows.
  EXPECT_EQ(in.skip(INT32_MAX), 2);
  EXPECT_EQ(in.skip(-99), 6);
  EXPECT_EQ(in.seekRead(9), 0);
  EXPECT_EQ(in.seekRead(7), 6);
  EXPECT_EQ(in.getByte(), 0);  // within the storage, but beyond the data
  in.seekReadFromEnd(2);
  // The end can be moved out again as far as the storage reaches, which brings back "gh".
  in.limit(INT32_MAX);
  in.compact();
  EXPECT_EQ(in.view(), "efgh");
  in.limit(1);
  in.seekRead(3);
  in.compact();
  EXPECT_EQ(in.view(), "");
}

TEST(UTByteBuf, ReadsLines) {
  Received in("a\r\n\nb\0c"sv);
  for (const char* line : {"a\r", "", "b"}) EXPECT_EQ(taken(in.getLine(false)), line);
  // "c" has no line end, so it is held back until the caller accepts an unfinished last line. The
  // NUL after "b" counted as an end.
  EXPECT_EQ(in.getLine(false), nullptr);
  EXPECT_EQ(taken(in.getLine(true)), "c");
  EXPECT_EQ(in.getLine(true), nullptr);
}

TEST(UTByteBuf, ConvertsLineEndsWhereverTheChunksAreCut) {
  constexpr std::string_view kText = "x\r\ny\r\r\n\rz\n\r";
  for (size_t cut = 0; cut <= kText.size(); ++cut) {
    UTByteBuf buffer;
    // The empty chunk in the middle must not make the buffer forget a CR that came last in the
    // chunk before it.
    for (const std::string_view chunk : {kText.substr(0, cut), ""sv, kText.substr(cut)}) {
      buffer.appendText(chunk.data(), static_cast<int>(chunk.size()));
    }
    EXPECT_EQ(buffer.view(), "x\ny\r\n\rz\n\r") << cut;
  }

  Received buffer("\na\n\r\nb");
  // Conversion starts at index 1, so the first LF stays as it is. Each later one gets a CR, even
  // behind an existing CR, and the length grows from 6 to 8.
  EXPECT_EQ(buffer.lfToCrlf(1), 8);
  EXPECT_EQ(buffer.view(), "\na\r\n\r\r\nb");
}

TEST(UTByteBuf, APendingCrMayHaveBeenDiscarded) {
  UTByteBuf buffer;
  buffer.appendText("a\r", 2);
  EXPECT_EQ(taken(buffer.getLine(true)), "a\r");
  // This drops the CR that was read, so the LF that follows has nothing to take back and must stay
  // at the front.
  buffer.compact();
  buffer.appendText("\nb", 2);
  EXPECT_EQ(buffer.view(), "\nb");
}

}  // namespace
