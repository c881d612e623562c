/*
 * Adds and removes quotes and backslash escapes, walking the text by whole characters so that no
 * byte inside a longer character is taken for a quote or a backslash. Escaping and decoding share
 * one pair of parallel tables, and octal output is shaped to fit what the decoder reads. The
 * functions for one kind of quote only choose arguments for the two general loops, `escapeQuoted`
 * and `stripUnescape`, which build a std::string that is then copied for the caller.
 */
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
// Each letter stands at the index of its control character in `kNamedControls`; both directions
// look up one table and index the other, so the order must agree.
constexpr std::string_view kControlLetters = "abfnrtv";
constexpr size_t kNotFound = std::string_view::npos;

// Stops at the first byte that is no digit or after `max_digits`, and leaves the cursor there. The
// cast keeps the low eight bits: octal 101 gives 65, and octal 777, which is 511, gives the byte
// 0xFF.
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
    // Before a '7' the character 1 becomes "\001", and the reader, which takes at most three octal
    // digits, leaves the 7 alone; before a letter "\1" is enough.
    out += static_cast<char>('0' + c);
  } else {
    out += c;
  }
}

// Where the last character of `word` begins.
size_t lastCharacterAt(std::string_view word) {
  size_t last = 0;
  for (size_t at = 0; at < word.size(); at += characterLength(word, at)) last = at;
  return last;
}

}  // namespace

char gen_quote_char_for(const char* s) {
  const std::string_view word = s;
  const auto holds = [word](std::string_view set) { return findCharacter(word, set) != kNotFound; };
  // A final backquote byte counts only when it is a character of its own: 0x60 is not below
  // `kLowestSecondByte`, so it can also be the second byte of a longer character.
  if (word.starts_with('`') && lastCharacterAt(word) == word.size() - 1 && word.ends_with('`')) return '\0';
  // White space, parentheses and semicolons decide before the word's own quotes are looked at, so
  // a word with both a blank and a double quote still gets '"'.
  if (word.empty() || holds(" \t\n\v\f\r();")) return '"';
  const bool has_double = holds("\"");
  const bool has_single = holds("'");
  // With neither kind of quote none is needed; with both, neither kind could enclose the word
  // without escapes, and the answer is NUL as well.
  if (has_double == has_single) return '\0';
  return has_double ? '\'' : '"';
}

bool gen_needs_quotes(const char* s) { return s && findCharacter(s, " \"") != kNotFound; }

std::string escapeQuoted(std::string_view s, char quote, bool c_escapes, LeadByteTest is_lead) {
  std::string out;
  if (quote) out += quote;
  for (size_t at = 0, length = 0; at < s.size(); at += length) {
    length = characterLength(s, at, is_lead);
    if (length > 1) {
      out += s.substr(at, length);
    } else if (is_lead(static_cast<unsigned char>(s[at]))) {
      out += octalEscape(s[at]);  // it has no second byte, and none may follow
    } else {
      // `next` is the raw byte that follows, needed to choose between the short and the long octal
      // form; NUL stands in for it at the end of the text.
      appendEscaped(out, s[at], at + 1 < s.size() ? s[at + 1] : '\0', c_escapes);
    }
  }
  if (quote) out += quote;
  return out;
}

char* gen_escape_quoted(const char* s, char quote, bool c_escapes) {
  return s ? newCString(escapeQuoted(s, quote, c_escapes)) : nullptr;
}

std::string octalEscape(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // The top digit holds two bits and the others three each: 0x81 becomes "\201".
  return {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + (byte >> 3 & 7)),
          static_cast<char>('0' + (byte & 7))};
}

char* gen_dquote(const char* s) { return gen_escape_quoted(s, '"', false); }
char* gen_squote(const char* s) { return gen_escape_quoted(s, '\'', false); }
char* gen_escape(const char* s) { return gen_escape_quoted(s, '\0', true); }

char* gen_quote_if_needed(const char* s, bool use_double) {
  if (!gen_needs_quotes(s)) return gen_strdup(s);
  // The single-quoted form copies `s` unchanged, which is why `gen_unquote` only cuts the ends off
  // such a text and decodes nothing.
  return use_double ? gen_dquote(s) : gen_strcat3("'", s, "'");
}

char gen_unescape_char(const char** cursor) {
  if (const char c = *(*cursor)++; c != '\\') return c;
  const char escape = **cursor;
  // The cursor stays on the terminating NUL, so a caller that loops until NUL stops there instead
  // of running past the text.
  if (escape == '\0') return '\0';
  // The first octal digit is part of the value, so the cursor must not move before this call; for
  // the other escapes it first steps over the letter.
  if (digitValue(escape, 8) >= 0) return readCharCode(cursor, 8, 3);
  ++*cursor;
  if (escape == 'x') return readCharCode(cursor, 16, 2);
  const size_t named = kControlLetters.find(escape);
  // An unknown letter stands for itself, which is also how an escaped quote or backslash loses its
  // backslash.
  return named == kNotFound ? escape : kNamedControls[named];
}

// An escaped `drop` survives decoding because `gen_unescape_char` consumes it together with its
// backslash, before it can be compared. A `drop` of NUL removes nothing, since the loop ends at
// the NUL.
std::string stripUnescape(const char* s, char drop, bool decode, LeadByteTest is_lead) {
  std::string out;
  for (const char* p = s; *p;) {
    if (const size_t length = characterLength(p, is_lead); length > 1) {
      out.append(p, length);
      p += length;
    } else if (const bool escapes_whole = decode && *p == '\\' && p[1] && characterLength(p + 1, is_lead) > 1;
               *p == drop || escapes_whole) {
      ++p;  // a backslash before a character of several bytes stands for that character
    } else {
      out += decode ? gen_unescape_char(&p) : *p++;
    }
  }
  return out;
}

char* gen_strip_unescape(const char* s, char drop, bool decode) {
  return s ? newCString(stripUnescape(s, drop, decode)) : nullptr;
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
  // Skipping the opening quote first keeps a lone "'" from being counted as its own closing quote;
  // it gives an empty text.
  std::string_view text = s + 1;
  if (text.ends_with('\'')) text.remove_suffix(1);
  return newCString(text);
}
