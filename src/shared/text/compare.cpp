/*
 * Compares C strings byte by byte, exactly or with ASCII letters folded to lower case. The
 * equality, prefix and bounded forms instantiate order with one of the two folds. equal and
 * startsWith put their own null rules in front of it, since order itself reads null as "".
 */
#include "shared/text/compare.h"

#include <algorithm>
#include <cstring>

#include "shared/text/ascii.h"

namespace {

constexpr uint64_t kUnlimited = UINT64_MAX;

using Fold = char (*)(char);
constexpr char exact(char c) { return c; }

template <Fold fold>
int order(const char* a, const char* b, uint64_t n) {
  if (!a) a = "";
  if (!b) b = "";
  // Ends at the first difference or at a shared terminator, so neither string is read beyond its
  // end; an n of 0 makes everything equal.
  for (; n > 0; --n) {
    const auto x = static_cast<signed char>(fold(*a++));
    const auto y = static_cast<signed char>(fold(*b++));
    if (x != y) return x == '\0' || x < y ? -1 : 1;
    if (x == '\0') break;
  }
  return 0;
}

template <Fold fold>
bool equal(const char* a, const char* b, uint64_t n) {
  // With a null the pointers themselves decide, even when n is 0.
  return a && b ? order<fold>(a, b, n) == 0 : a == b;
}

template <Fold fold>
bool startsWith(const char* s, const char* prefix, int n) {
  // Only as many characters as the prefix view holds are compared: "abc" starts with "abX" for n =
  // 2.
  return !prefix || (s && order<fold>(s, prefix, viewOf(prefix, n).size()) == 0);
}

}  // namespace

bool gen_streq(const char* a, const char* b) { return equal<exact>(a, b, kUnlimited); }
bool gen_strequal(const char* a, const char* b) { return equal<toAsciiLower>(a, b, kUnlimited); }
bool gen_strequal2(const char* a, const char* b) { return gen_strequal(a, b); }
bool gen_strneq(const char* a, const char* b, uint64_t n) { return equal<exact>(a, b, n); }
bool gen_strnequal(const char* a, const char* b, uint64_t n) { return equal<toAsciiLower>(a, b, n); }

int gen_strcmp(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : ""); }
int gen_strcasecmp(const char* a, const char* b) { return order<toAsciiLower>(a, b, kUnlimited); }
// Clamped because a negative n would turn into a huge unsigned count.
int gen_strncmp(const char* a, const char* b, int n) { return order<exact>(a, b, std::max(n, 0)); }
int gen_strncasecmp(const char* a, const char* b, int64_t n) {
  return order<toAsciiLower>(a, b, std::max<int64_t>(n, 0));
}

bool gen_strprefix(const char* s, const char* prefix) { return gen_strnprefix(s, prefix, -1); }
bool gen_strnprefix(const char* s, const char* prefix, int n) { return startsWith<exact>(s, prefix, n); }
bool gen_strcaseprefix(const char* s, const char* prefix) { return gen_strncaseprefix(s, prefix, -1); }
bool gen_strncaseprefix(const char* s, const char* prefix, int n) { return startsWith<toAsciiLower>(s, prefix, n); }

bool gen_strsuffix(const char* s, const char* suffix) { return !suffix || (s && viewOf(s).ends_with(suffix)); }
