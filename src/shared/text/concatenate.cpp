/*
 * Builds new strings by measuring the parts, allocating once and copying. The forms with two or
 * three parts first settle null and empty parts, partly through the copy functions, because they
 * can return null. Four parts and more go straight to join, which makes an empty string of nulls
 * alone. The freeing twins build their result through the plain function and hand both strings to
 * replacing.
 */
#include "shared/text/concatenate.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "shared/core/allocation.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"

namespace {

// The first pass sums the sizes and the second copies, so the parts must stay unchanged in
// between. No terminator is written: the last byte has to come zeroed from gen_alloc.
char* joinViews(std::initializer_list<std::string_view> parts) {
  size_t length = 0;
  for (const std::string_view part : parts) length += part.size();
  char* result = gen_alloc<char>(length + 1);
  char* end = result;
  for (const std::string_view part : parts) end += part.copy(end, part.size());
  return result;
}

template <typename... Parts>
char* join(Parts... parts) {
  return joinViews({viewOf(parts)...});
}

// Frees `first` now that `result` has been built from it.
char* replacing(char* first, char* result) {
  // The new string was built as an argument, before this body runs, so the other parts may point
  // into `first`. The caller's old pointer is dead afterwards.
  gen_free(first);
  return result;
}

}  // namespace

// An empty `a` is treated like null, so the result is a plain copy of `b`, null included.
char* gen_strcat2(const char* a, const char* b) { return a && *a ? join(a, b) : gen_strdup(b); }

char* gen_strncat2(const char* a, const char* b, int64_t n) {
  // The clamp matters because viewOf takes a negative count as no limit, whereas gen_strndup
  // answers it with null.
  return a && *a ? joinViews({a, viewOf(b, std::max<int64_t>(n, 0))}) : gen_strndup(b, n);
}

char* gen_strcat3(const char* a, const char* b, const char* c) {
  // Each test drops one null and lets gen_strcat2 handle the rest, so three nulls give null, where
  // join would give "".
  if (!a) return gen_strcat2(b, c);
  if (!b) return gen_strcat2(a, c);
  if (!c) return gen_strcat2(a, b);
  return join(a, b, c);
}

char* gen_strcat_sep(const char* a, char sep, const char* b) {
  // An empty `a` still gets its separator: "", ',' and "b" give ",b".
  if (!a || sep == '\0') return gen_strcat2(a, b);
  return b ? joinViews({a, {&sep, 1}, b}) : gen_strdup(a);
}

// The temporary std::string lives until the end of the full expression, by which time its digits
// have been copied.
char* gen_strcat_int(const char* a, int value) { return gen_strcat2(a, std::to_string(value).c_str()); }

char* gen_strcat_sep_long(const char* a, char sep, int value) {
  return gen_strcat_sep(a, sep, std::to_string(value).c_str());
}

char* gen_strcat4(const char* a, const char* b, const char* c, const char* d) { return join(a, b, c, d); }
char* gen_strcat5(const char* a, const char* b, const char* c, const char* d, const char* e) {
  return join(a, b, c, d, e);
}
char* gen_strcat6(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f) {
  return join(a, b, c, d, e, f);
}
char* gen_strcat7(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                  const char* g) {
  return join(a, b, c, d, e, f, g);
}
char* gen_strcat8(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                  const char* g, const char* h) {
  return join(a, b, c, d, e, f, g, h);
}
char* gen_strcat9(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                  const char* g, const char* h, const char* i) {
  return join(a, b, c, d, e, f, g, h, i);
}

char* gen_strncat2_free(char* a, const char* b, int n) { return replacing(a, gen_strncat2(a, b, n)); }
char* gen_strcat_sep_free(char* a, char sep, const char* b) { return replacing(a, gen_strcat_sep(a, sep, b)); }
char* gen_strcat_int_free(char* a, int value) { return replacing(a, gen_strcat_int(a, value)); }
char* gen_strcat_sep_long_free(char* a, char sep, int value) {
  return replacing(a, gen_strcat_sep_long(a, sep, value));
}
char* gen_strcat2_free(char* a, const char* b) { return replacing(a, gen_strcat2(a, b)); }
char* gen_strcat3_free(char* a, const char* b, const char* c) { return replacing(a, gen_strcat3(a, b, c)); }
char* gen_strcat4_free(char* a, const char* b, const char* c, const char* d) {
  return replacing(a, gen_strcat4(a, b, c, d));
}
char* gen_strcat5_free(char* a, const char* b, const char* c, const char* d, const char* e) {
  return replacing(a, gen_strcat5(a, b, c, d, e));
}
char* gen_strcat6_free(char* a, const char* b, const char* c, const char* d, const char* e, const char* f) {
  return replacing(a, gen_strcat6(a, b, c, d, e, f));
}
char* gen_strcat7_free(char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                       const char* g) {
  return replacing(a, gen_strcat7(a, b, c, d, e, f, g));
}
char* gen_strcat8_free(char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                       const char* g, const char* h) {
  return replacing(a, gen_strcat8(a, b, c, d, e, f, g, h));
}
char* gen_strcat9_free(char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                       const char* g, const char* h, const char* i) {
  return replacing(a, gen_strcat9(a, b, c, d, e, f, g, h, i));
}
