// UTString: quoted forms.

#include <algorithm>

#include "shared/libcxxutil/strings/ut_string.h"
#include "shared/text/ascii.h"

namespace {

bool needsBackslash(char c) { return c == '\\' || c == '"'; }

int lengthOf(const char* s) { return static_cast<int>(viewOf(s).size()); }

}  // namespace

int UTString::quotedLength(const char* s, int n) {
  return n + 2 + static_cast<int>(std::count_if(s, s + n, needsBackslash));
}

void UTString::writeQuoted(char* dst, const char* s, int n) {
  *dst++ = '"';
  for (const char c : std::string_view(s, n)) {
    if (needsBackslash(c)) *dst++ = '\\';
    *dst++ = c;
  }
  *dst = '"';
}

bool UTString::needsQuotes(const char* s, int n) {
  return viewOf(s, n).find_first_of(" \"'") != std::string_view::npos;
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
