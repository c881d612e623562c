/*
 * Hashes characters by adding a mixed value to a running delta and that delta to the hash, so each
 * character also affects all later steps. Both public functions feed one `Hasher`, in as many
 * pieces as they like, and differ in which characters they feed.
 */
#include "shared/text/string_hash.h"

#include <initializer_list>
#include <iterator>

namespace {

constexpr uint32_t gen_strhash_table[] = {
    0x96696996, 0x3cc3c33c, 0x5aa5a55a, 0xf00f0ff0, 0x66999966, 0xcc3333cc, 0xaa5555aa, 0x00ffff00,
    0x69699696, 0xc3c33c3c, 0xa5a55a5a, 0x0f0ff0f0, 0x99999999, 0x33333333, 0x55555555, 0xffffffff,
};

constexpr int kSamples = 9;

class Hasher {
 public:
  void add(const char* s, int count) {
    for (int i = 0; i < count; ++i) {
      // NOLINTNEXTLINE(bugprone-signed-char-misuse): stored hashes depend on the sign
      const auto widened = static_cast<uint32_t>(static_cast<signed char>(s[i]));
      // The table has 16 entries, so the low four bits of the current hash choose one.
      delta_ += widened ^ gen_strhash_table[hash_ % std::size(gen_strhash_table)];
      hash_ += delta_;
    }
  }
  uint32_t result() const { return hash_ & INT32_MAX; }

 private:
  uint32_t hash_ = 0;
  uint32_t delta_ = 0;
};

}  // namespace

uint32_t gen_strhash(const char* s, int len) {
  Hasher hasher;
  if (len <= kSamples) {
    hasher.add(s, len);
  } else {
    // For 10 characters the samples start at 0, 4 and 7, so the one at offset 3 has no influence.
    for (const int start : {0, len / 2 - 1, len - 3}) hasher.add(s + start, 3);
  }
  return hasher.result();
}

uint32_t gen_strhash_padded(const char* s, int len) {
  Hasher hasher;
  hasher.add(s, len);
  // Shorter texts that differ only in trailing blanks hash alike: "abc" gets six blanks and "abc "
  // five.
  for (int steps = len; steps < kSamples; ++steps) hasher.add(" ", 1);
  return hasher.result();
}
