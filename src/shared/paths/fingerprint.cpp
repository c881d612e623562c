#include "shared/paths/fingerprint.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>

#include "shared/core/allocation.h"
#include "shared/paths/path_syntax.h"
#include "shared/paths/resolve.h"
#include "shared/text/duplicate.h"

namespace {

int32_t polynomialHash(std::string_view text, uint32_t factor) {
  uint32_t hash = 0;
  for (const unsigned char c : text) hash = hash * factor + c;
  return static_cast<int32_t>(hash);
}

}  // namespace

uint32_t gen_strhash_rot7(const char* text) {
  uint32_t hash = 0;
  for (const unsigned char c : viewOf(text)) hash = std::rotl(hash, 7) ^ c;
  return hash;
}

char* gen_shortname(const char* path, int len, bool hash_tail) {
  char hash[sizeof "01234567"];
  constexpr int kOverhead = sizeof hash;  // the digits and the NUL
  if (!path || len <= kOverhead) return nullptr;

  const size_t length = viewOf(path).size();
  const char* tail = path + length - std::min<size_t>(length, len - kOverhead);
  std::snprintf(hash, sizeof hash, "%08" PRIx32, gen_strhash_rot7(hash_tail ? tail : path));
  std::string name = std::string(hash) + tail;
  std::ranges::replace_if(name, isComponentDelimiter, '@');
  return newCString(name);
}

char* gen_shortname64(const char* path) { return gen_shortname(path, 64, true); }

gen_path_hashes* gen_path_fingerprint(const char* path) {
  static constinit gen_path_hashes hashes;
  const OwnedString full(gen_getfullpathname(path));
  if (!full) return nullptr;
  const std::string_view name = full.get();
  hashes = {polynomialHash(name.substr(0, 15), 47), polynomialHash(name, 53), polynomialHash(name, 97)};
  return &hashes;
}

gen_path_hashes* gen_copy_path_fingerprint(const gen_path_hashes* hashes) {
  if (!hashes) return nullptr;
  auto* copy = gen_alloc<gen_path_hashes>(1);
  *copy = *hashes;
  return copy;
}

bool gen_same_path_fingerprint(const gen_path_hashes* a, const gen_path_hashes* b) {
  return a && b && a->first15 == b->first15 && a->all53 == b->all53 && a->all97 == b->all97;
}
