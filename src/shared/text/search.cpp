/*
 * Finds substrings from either end and matches wildcard patterns, by plain comparison at
 * successive places without any preparation of the needle. Both backward searches share one loop
 * and differ only in the comparison they pass to it.
 */
#include "shared/text/search.h"

#include <cstring>

#include "shared/text/ascii.h"
#include "shared/text/compare.h"

namespace {

const char* findLast(const char* hay, const char* needle, bool (*equal)(const char*, const char*, uint64_t)) {
  if (!hay || !needle) return nullptr;
  const auto needle_length = std::ssize(viewOf(needle));
  // The lengths are signed so that a needle longer than the text gives a negative start, such as 2
  // - 3 = -1, and the loop does not run.
  for (auto at = std::ssize(viewOf(hay)) - needle_length; at >= 0; --at) {
    if (equal(hay + at, needle, needle_length)) return hay + at;
  }
  return nullptr;
}

bool matchesOne(char wanted, char c, bool case_sensitive) {
  return wanted == '?' || wanted == c || (!case_sensitive && toAsciiLower(wanted) == toAsciiLower(c));
}

}  // namespace

const char* gen_strstr(const char* hay, const char* needle) {
  return hay && needle && *needle ? std::strstr(hay, needle) : nullptr;
}

const char* gen_strcasestr(const char* hay, const char* needle) {
  if (!hay || !needle) return nullptr;
  for (const size_t needle_length = std::strlen(needle); *hay; ++hay) {
    if (gen_strnequal(hay, needle, needle_length)) return hay;
  }
  return nullptr;
}

const char* gen_strrstr(const char* hay, const char* needle) { return findLast(hay, needle, gen_strneq); }
const char* gen_strcaserstr(const char* hay, const char* needle) { return findLast(hay, needle, gen_strnequal); }

bool gen_wildmatch(const char* pattern, const char* text, int len, bool case_sensitive) {
  // Only the latest '*' ever has to take more text, so no pattern costs more than its length times that of the text.
  const char* after_star = nullptr;
  int star_end = 0;
  int at = 0;
  while (*pattern || at != len) {
    if (*pattern == '*') {
      after_star = ++pattern;
      // `star_end` marks where the text taken by the latest '*' ends; the star starts out with
      // none.
      star_end = at;
    } else if (*pattern && at < len && matchesOne(*pattern, text[at], case_sensitive)) {
      ++pattern;
      ++at;
    } else if (after_star && star_end < len) {
      // On a mismatch the star takes one more character and the pattern restarts behind it. For
      // "a*bc" on "abbc" the c fails at offset 2, the star takes the first b, and "bc" then
      // matches to the end.
      pattern = after_star;
      at = ++star_end;
    } else {
      return false;
    }
  }
  return true;
}
