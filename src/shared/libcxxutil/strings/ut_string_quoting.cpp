// UTString: quoted forms.

#include <algorithm>

#include "shared/libcxxutil/strings/ut_string.h"
#include "shared/text/ascii.h"
#include "shared/text/multibyte.h"

namespace {

constexpr std::string_view kNeedBackslash = "\\\"";

int lengthOf(const char* s) { return static_cast<int>(viewOf(s).size()); }

// How many of the characters need a backslash before them.
int backslashesFor(std::string_view text) {
  int count = 0;
  for (size_t at = findCharacter(text, kNeedBackslash); at != text.npos;
       at = findCharacter(text, kNeedBackslash, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

int UTString::quotedLength(const char* s, int n) { return n + 2 + backslashesFor({s, static_cast<size_t>(n)}); }

void UTString::writeQuoted(char* dst, const char* s, int n) {
  const std::string_view text(s, n);
  *dst++ = '"';
  for (size_t at = 0; at < text.size();) {
    const size_t special = findCharacter(text, kNeedBackslash, at);
    const std::string_view plain = text.substr(at, special - at);
    dst = std::copy(plain.begin(), plain.end(), dst);
    if (special == text.npos) break;
    *dst++ = '\\';
    *dst++ = text[special];
    at = special + 1;
  }
  *dst = '"';
}

bool UTString::needsQuotes(const char* s, int n) {
  return findCharacter(viewOf(s, n), " \"'") != std::string_view::npos;
}

void UTString::assignQuoted(const char* s, int n) {
  UTString quoted;
  if (s && n > 0) {
    if (*s == '\0') {
      quoted = "";
    } else {
      writeQuoted(quoted.resetBuffer(quotedLength(s, n)), s, n);
    }
  }
  swap(quoted);
}

void UTString::assignQuoted(const char* s) {
  if (s) assignQuoted(s, lengthOf(s));
}

void UTString::appendQuoted(const char* s, int n) {
  if (!s || n <= 0) return;
  const Tail tail = reserveTail(quotedLength(s, n));
  writeQuoted(tail.room, s, n);
}

void UTString::appendQuoted(const char* s) { appendQuoted(s, lengthOf(s)); }

void UTString::appendQuotedIfNeeded(const char* s, int n) {
  if (needsQuotes(s, n)) {
    appendQuoted(s, n);
  } else {
    append(s, n);
  }
}

void UTString::appendQuotedIfNeeded(const char* s) { appendQuotedIfNeeded(s, lengthOf(s)); }
