#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "shared/text/byte_order.h"
#include "shared/text/crc32.h"
#include "shared/text/hex_text.h"
#include "shared/text/string_hash.h"
#include "support/stderr_of.h"
#include "support/taken.h"

namespace {

TEST(StringHash, KnownValuesAndSampling) {
  EXPECT_EQ(gen_strhash("abc", 3), 0x5BA5A69Eu);
  EXPECT_EQ(gen_strhash_padded("abc", 3), 0x6E171B88u);
  EXPECT_EQ(gen_strhash("abc      ", 9), 0x6E171B88u);
  EXPECT_EQ(gen_strhash("abc..   ..   ", 13), 0x6E171B88u);
  EXPECT_EQ(gen_strhash("abc.      ", 10), 0x6E171B88u);
  EXPECT_NE(gen_strhash_padded("abc.      ", 10), gen_strhash_padded("abc,      ", 10));
  EXPECT_EQ(gen_strhash("\xFF", 1), ~0x96696996u);  // the byte counts as -1
}

TEST(Crc32, PublishedCheckValues) {
  const char* digits = "123456789";
  EXPECT_EQ(gen_crc32(digits, 9), 0xCBF43926u);
  EXPECT_EQ(~gen_crc32_continue(digits + 4, 5, gen_crc32_continue(digits, 4, UINT32_MAX)), 0xCBF43926u);
  EXPECT_EQ(~gen_crc32_lsb_update(digits, 9, UINT32_MAX, 0x82F63B78), 0xE3069283u);  // CRC-32C
  uint32_t crc = UINT32_MAX;
  gen_crc32_msb_update(digits, 9, &crc, 0x04C11DB7);  // CRC-32/MPEG-2
  EXPECT_EQ(crc, 0x0376E6E7u);
  crc = 0;
  gen_crc32_msb("abc", 3, &crc);
  EXPECT_EQ(crc, 0x8065FD10u);
}

TEST(HexText, HasTheLowNibbleFirst) {
  EXPECT_EQ(taken(gen_bytes_to_hex("\x1F\xA0", 2)), "f10a");
  int count = 0;
  const Owned<uint8_t[]> bytes(gen_hex_to_bytes("f10Ag", &count));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(bytes[0], 0x1F);
  EXPECT_EQ(bytes[1], 0xA0);
  EXPECT_EQ(gen_hex_to_bytes("00110g", &count), nullptr);
  EXPECT_EQ(count, 3);
  EXPECT_NE(Owned<uint8_t>(gen_hex_to_bytes("", &count)), nullptr);
  EXPECT_EQ(gen_hexdigit_value(0x100 + 'a'), -1);
}

TEST(ByteOrder, StoresLoadsAndSwaps) {
  std::array<uint8_t, 5> bytes{};
  uint32_t value = 0;
  EXPECT_TRUE(gen_put_uint32(0x11223344, &bytes[1], true));
  EXPECT_THAT(bytes, testing::ElementsAre(0, 0x11, 0x22, 0x33, 0x44));
  EXPECT_TRUE(gen_get_uint32(&bytes[1], &value, false));
  EXPECT_EQ(value, 0x44332211u);
  EXPECT_TRUE(gen_put_uint32(0x11223344, &bytes[1], false));
  EXPECT_TRUE(gen_get_uint32(&bytes[1], &value, true));
  EXPECT_EQ(value, 0x44332211u);
  EXPECT_FALSE(gen_put_uint32(0, nullptr, true));
  EXPECT_FALSE(gen_get_uint32(bytes.data(), nullptr, true));
  EXPECT_EQ(gen_bswap16(0xFF1122), 0x2211);
  EXPECT_EQ(gen_bswap64(0x1122334455667788), 0x8877665544332211u);
}

TEST(ByteOrder, SwitchesWholeUnitsOnly) {
  std::string bytes = "abcdef";
  EXPECT_TRUE(gen_switch_endian(bytes.data(), 6, 3));
  for (const uint64_t unit : {0, 4}) {
    EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(gen_switch_endian(bytes.data(), 6, unit)); }),
                testing::HasSubstr("[gen_switch_endian] null buf or unit_size does not divide buf_size evenly"));
  }
  EXPECT_EQ(bytes, "cbafed");
}

}  // namespace
