#include "services/servicerouter_proxy/standalone/md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

std::string digestOf(const std::string& text, size_t piece) {
  md5_context context;
  md5_init(&context);
  md5_update(&context, nullptr, 0);
  for (size_t at = 0; at < text.size(); at += piece) {
    md5_update(&context, text.data() + at, static_cast<uint32_t>(std::min(piece, text.size() - at)));
  }
  uint8_t digest[16];
  md5_final(digest, &context);
  EXPECT_EQ(std::ranges::count(context.buffer, 0), 64);

  std::string hex;
  for (const uint8_t byte : digest) hex += {"0123456789abcdef"[byte / 16], "0123456789abcdef"[byte % 16]};
  return hex;
}

TEST(Md5, GivesTheKnownDigestsHoweverTheTextIsCut) {
  const std::pair<std::string, const char*> cases[] = {
      // The test suite of RFC 1321.
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Where the padding changes, by md5sum.
      {std::string(55, '\xFF'), "fd696aa639acaba9ce0e0964028fbe81"},
      {std::string(56, '\xFF'), "74444b7e7b01632f3277365c8ca35ec2"},
      {std::string(64, '\xFF'), "aabd2b2a451504e119a243d8e775fdad"},
      {std::string(1000, '\xFF'), "23cc517ae5734b068e21c92920a5ee02"},
  };
  for (const auto& [text, digest] : cases) {
    for (const size_t piece : {1, 7, 64, 65, 1000}) EXPECT_EQ(digestOf(text, piece), digest) << piece;
  }
}

TEST(Md5, CarriesTheLengthIntoItsHighWord) {
  md5_context context;
  md5_init(&context);
  context.bitCount[0] = 0xFFFFFFF8;
  md5_update(&context, "ab", 2);
  EXPECT_EQ(context.bitCount[0], 8u);
  EXPECT_EQ(context.bitCount[1], 1u);
}

}  // namespace
