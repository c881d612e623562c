#include "shared/text/quoting.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "shared/text/ascii.h"
#include "shared/text/concatenate.h"
#include "shared/text/duplicate.h"
#include "shared/text/multibyte.h"

namespace {

// The control characters that have a letter for their escape, and those letters.
constexpr std::string_view kNamedControls = "\a\b\f\n\r\t\v";
constexpr std::string_view kControlLetters = "abfnrtv";
constexpr size_t kNotFound = std::string_view::npos;

char readCharCode(const char** cursor, int base, int max_digits) {
  int code = 0;
  for (; max_digits > 0 && digitValue(**cursor, base) >= 0; --max_digits) {
    code = code * base + digitValue(*(*cursor)++, base);
  }
  return static_cast<char>(code);
}

void appendEscaped(std::string& out, char c, char next, bool c_escapes) {
  if (c == '"' || c == '\'' || c == '\\') {
    out += {'\\', c};
  } else if (const size_t named = kNamedControls.find(c); c_escapes && named != kNotFound) {
    out += {'\\', kControlLetters[named]};
  } else if (c_escapes && c >= '\1' && c <= '\3') {
    // An octal digit after the short form would be read as a part of it.
    out += digitValue(next, 8) >= 0 ? "\\00" : "\\";
    out += static_cast<char>('0' + c);
  } else {
    out += c;
  }
}

}  // namespace

char gen_quote_char_for(const char* s) {
  const std::string_view word = s;
  if (word.starts_with('`') && word.ends_with('`')) return '\0';
  if (word.empty() || word.find_first_of(" \t\n\v\f\r();") != kNotFound) return '"';
  const bool has_double = word.find('"') != kNotFound;
  const bool has_single = word.find('\'') != kNotFound;
  if (has_double == has_single) return '\0';
  return has_double ? '\'' : '"';
}

bool gen_needs_quotes(const char* s) { return s && std::strpbrk(s, " \""); }

char* gen_escape_quoted(const char* s, char quote, bool c_escapes) {
  if (!s) return nullptr;
  std::string out;
  if (quote) out += quote;
  while (*s) {
    const int length = std::max(gen_mblen(s), 1);
    if (length > 1) {
      out.append(s, length);
    } else {
      appendEscaped(out, s[0], s[1], c_escapes);
    }
    s += length;
  }
  if (quote) out += quote;
  return newCString(out);
}

char* gen_dquote(const char* s) { return gen_escape_quoted(s, '"', false); }
char* gen_squote(const char* s) { return gen_escape_quoted(s, '\'', false); }
char* gen_escape(const char* s) { return gen_escape_quoted(s, '\0', true); }

char* gen_quote_if_needed(const char* s, bool use_double) {
  if (!gen_needs_quotes(s)) return gen_strdup(s);
  return use_double ? gen_dquote(s) : gen_strcat3("'", s, "'");
}

char gen_unescape_char(const char** cursor) {
  if (const char c = *(*cursor)++; c != '\\') return c;
  const char escape = **cursor;
  if (escape == '\0') return '\0';
  if (digitValue(escape, 8) >= 0) return readCharCode(cursor, 8, 3);
  ++*cursor;
  if (escape == 'x') return readCharCode(cursor, 16, 2);
  const size_t named = kControlLetters.find(escape);
  return named == kNotFound ? escape : kNamedControls[named];
}

char* gen_strip_unescape(const char* s, char drop, bool decode) {
  if (!s) return nullptr;
  std::string out;
  while (*s) {
    if (*s == drop) {
      ++s;
    } else {
      out += decode ? gen_unescape_char(&s) : *s++;
    }
  }
  return newCString(out);
}

char* gen_strip_squotes(const char* s) { return gen_strip_unescape(s, '\'', true); }
char* gen_strip_dquotes(const char* s) { return gen_strip_unescape(s, '"', true); }
char* gen_unescape(const char* s) { return gen_strip_unescape(s, '\0', true); }

char* gen_unquote_all(const char* s) {
  return s && (*s == '"' || *s == '\'') ? gen_strip_unescape(s, *s, true) : gen_unescape(s);
}

char* gen_unquote(const char* s) {
  if (!s) return nullptr;
  if (*s == '"') return gen_unquote_all(s);
  if (*s != '\'') return gen_strdup(s);
  std::string_view text = s + 1;
  if (text.ends_with('\'')) text.remove_suffix(1);
  return newCString(text);
}
