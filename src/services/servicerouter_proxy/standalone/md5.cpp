/*
 * Computes an MD5 digest over data that arrives in pieces. `md5_init` sets the starting state,
 * `md5_update` may follow any number of times and compresses each full block of 64 bytes, and
 * `md5_final` pads the rest and writes the digest. The context carries the state, the bit count
 * and the unfinished block between calls.
 */
#include "services/servicerouter_proxy/standalone/md5.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

namespace {

static_assert(std::endian::native == std::endian::little, "Words are copied to and from bytes as they lie");

constexpr uint32_t kBlockBytes = sizeof(md5_context::buffer);
constexpr uint32_t kLengthOffset = kBlockBytes - sizeof(md5_context::bitCount);

// floor(2^32 * |sin(step + 1)|)
constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

struct Round {
  uint32_t (*mix)(uint32_t b, uint32_t c, uint32_t d);
  uint32_t first_word;
  uint32_t word_stride;
  int shifts[4];
};

constexpr Round kRounds[] = {
    {[](uint32_t b, uint32_t c, uint32_t d) { return (b & c) | (~b & d); }, 0, 1, {7, 12, 17, 22}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return (b & d) | (c & ~d); }, 1, 5, {5, 9, 14, 20}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; }, 5, 3, {4, 11, 16, 23}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return c ^ (b | ~d); }, 0, 7, {6, 10, 15, 21}},
};

// The low word is enough, because 2^32 bits are a whole number of blocks.
uint32_t bufferedBytes(const md5_context& context) { return context.bitCount[0] / 8 % kBlockBytes; }

}  // namespace

void md5_init(md5_context* context) { *context = {.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476}}; }

void md5_update(md5_context* context, const void* data, uint32_t count) {
  uint32_t buffered = bufferedBytes(*context);
  // Adding in 64 bits carries from the low word into the high one, and widening `count` first
  // keeps the product from overflowing.
  const uint64_t bits = std::bit_cast<uint64_t>(context->bitCount) + uint64_t{count} * 8;
  std::memcpy(context->bitCount, &bits, sizeof bits);

  for (const auto* bytes = static_cast<const uint8_t*>(data); count > 0; buffered = 0) {
    const uint32_t taken = std::min(count, kBlockBytes - buffered);
    // True only when nothing is buffered, so the block can be compressed where it lies, without a
    // copy.
    if (taken == kBlockBytes) {
      md5_transform(context->state, bytes);
    } else {
      std::memcpy(context->buffer + buffered, bytes, taken);
      if (buffered + taken == kBlockBytes) md5_transform(context->state, context->buffer);
    }
    bytes += taken;
    count -= taken;
  }
}

void md5_final(uint8_t digest[16], md5_context* context) {
  constexpr uint8_t kPadding[kBlockBytes] = {0x80};
  // Must be read before the padding, which `md5_update` counts as well.
  const auto bits = std::bit_cast<uint64_t>(context->bitCount);
  // Pads to 56 bytes in the last block, leaving 8 for the length. With 3 bytes buffered this is 1
  // + 52 = 53. With 56 the subtraction wraps and gives 1 + 63 = 64, a whole extra block.
  md5_update(context, kPadding, 1 + (kLengthOffset - 1 - bufferedBytes(*context)) % kBlockBytes);
  md5_update(context, &bits, sizeof bits);
  std::memcpy(digest, context->state, sizeof context->state);
  *context = {};
}

void md5_transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t words[16];
  std::memcpy(words, block, sizeof words);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (uint32_t step = 0; step < std::size(kSines); ++step) {
    const Round& round = kRounds[step / 16];
    const uint32_t sum =
        a + round.mix(b, c, d) + kSines[step] + words[(round.first_word + step * round.word_stride) % 16];
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, round.shifts[step % 4]);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}
