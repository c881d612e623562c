/*
 * Copies C strings into fresh blocks, the replacing forms freeing the old string afterwards.
 * newCString and gen_strndup share copyInto, and the rest build on them.
 */
#include "shared/text/duplicate.h"

#include "shared/core/allocation.h"
#include "shared/text/ascii.h"

namespace {

// Writes no terminator, so the block must be larger than the text and come zeroed.
char* copyInto(size_t block_size, std::string_view text) {
  char* copy = gen_alloc<char>(block_size);
  text.copy(copy, text.size());
  return copy;
}

char* convertedCopy(const char* s, char (*convert)(char)) {
  char* copy = gen_strdup(s);
  for (char* c = copy; c && *c; ++c) *c = convert(*c);
  return copy;
}

}  // namespace

char* newCString(std::string_view text) { return copyInto(text.size() + 1, text); }

char* gen_strdup(const char* s) { return s ? newCString(s) : nullptr; }

char* gen_strndup(const char* s, int64_t n) {
  return s && n >= 0 ? copyInto(static_cast<size_t>(n) + 1, viewOf(s, n)) : nullptr;
}

char* gen_strdup_replace(char* old, const char* s) {
  // Its destructor runs after the return value is built, which keeps `s` readable during the copy.
  const OwnedString replaced(old);
  return gen_strdup(s);
}

char* gen_strndup_replace(char* old, const char* s, int n) {
  const OwnedString replaced(old);
  return gen_strndup(s, n);
}

void gen_strassign(char** slot, const char* s) {
  // Assigning a string to itself keeps the block and its address.
  if (s != *slot) *slot = gen_strdup_replace(*slot, s);
}

void gen_strnassign(char** slot, const char* s, int n) { *slot = gen_strndup_replace(*slot, s, n); }

char* gen_strlower(const char* s) { return convertedCopy(s, toAsciiLower); }
char* gen_strupper(const char* s) { return convertedCopy(s, toAsciiUpper); }
