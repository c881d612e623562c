/*
 * Maintains growable arrays of owned strings in a pointer and a count held by the caller. Both
 * ways to add make a copy first and hand it to one helper that enlarges the array by a single
 * slot. A pair has to be initialized before the first addition, because growth starts from the old
 * pointer.
 */
#include "shared/text/string_array.h"

#include <algorithm>

#include "shared/core/allocation.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"

namespace {

char* addOwned(char*** strings, int* count, char* text) {
  *strings = static_cast<char**>(gen_realloc_array(*strings, *count + 1, sizeof(char*)));
  (*strings)[(*count)++] = text;
  // The array keeps ownership of the returned string, so the pointer is good until the array is
  // freed.
  return text;
}

int countLeadingStrings(const char* const* strings) {
  int count = 0;
  while (strings[count]) ++count;
  return count;
}

}  // namespace

void gen_strarray_init(char*** strings, int* count) {
  *strings = nullptr;
  *count = 0;
}

void gen_strarray_free(char*** strings, int* count) {
  if (!*strings) return;
  std::for_each_n(*strings, *count, gen_free);
  gen_free(*strings);
  gen_strarray_init(strings, count);
}

char* gen_strarray_add(char*** strings, int* count, const char* text) {
  return addOwned(strings, count, gen_strdup(text));
}

char* gen_strarray_addn(char*** strings, int* count, const char* text, int n) {
  return addOwned(strings, count, gen_strndup(text, n));
}

void gen_strarray_copy(char*** out, int* out_count, const char* const* source, int count, bool terminate) {
  if (!source) count = 0;
  // Comes after the null test, which has already turned a count of -1 into 0, so a null source is
  // not walked.
  if (count == -1) count = countLeadingStrings(source);
  *out = source ? gen_alloc<char*>(count + (terminate ? 1 : 0)) : nullptr;
  // Fills `count` slots only; nothing here writes the extra one for `terminate`, so its null
  // depends on `gen_alloc`.
  std::transform(source, source + count, *out, gen_strdup);
  if (out_count) *out_count = count;
}

int gen_string_index(const char* const* strings, int count, const char* text, bool exact) {
  if (!strings || !text) return -1;
  const auto equal = exact ? gen_streq : gen_strequal;
  for (int i = 0; i < count; ++i) {
    if (equal(strings[i], text)) return i;
  }
  return -1;
}
