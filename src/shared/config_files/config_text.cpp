#include "shared/config_files/config_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "shared/core/allocation.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"
#include "shared/text/multibyte.h"
#include "shared/text/numbers.h"
#include "shared/text/quoting.h"

namespace {

// Control characters, and the letters that stand for them after a backslash.
constexpr std::string_view kControls = "\a\b\t\n\v\f\r";
constexpr std::string_view kControlLetters = "abtnvfr";
constexpr std::string_view kEscapedAsThemselves = "\"'\\\1\2\3";

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isIdentChar(char c) { return ut_is_ident_start(c) || ut_is_digit(c); }

const char* backOverBlanks(const char* start, const char* p) {
  while (p > start && isBlank(p[-1])) --p;
  return p;
}

void setEnd(const char** end, const char* position) {
  if (end) *end = position;
}

uint64_t parseInBase(const char* p, const char** end, int base) {
  char* stop = nullptr;
  const uint64_t value = gen_strtoull(p, &stop, base);
  setEnd(end, stop);
  return value;
}

const char* endOfParse(uint64_t (*parse)(const char*, const char**), const char* p) {
  parse(p, &p);
  return p;
}

char takeDigits(const char*& p, int base, int most) {
  int value = 0;
  for (; most > 0 && digitValue(*p, base) >= 0; --most) value = value * base + digitValue(*p++, base);
  return static_cast<char>(value);
}

// Decodes the escape whose backslash stands before `p`, and moves past it.
char takeEscape(const char*& p) {
  if (*p >= '0' && *p <= '3') return takeDigits(p, 8, 3);
  const char c = *p++;
  if (c == 'x') return takeDigits(p, 16, 2);
  const size_t control = kControlLetters.find(c);
  return control == std::string_view::npos ? c : kControls[control];
}

}  // namespace

const char* ut_skip_blanks(const char* p) {
  while (isBlank(*p)) ++p;
  return p;
}

const char* ut_trim_blanks(const char* p) { return backOverBlanks(p, p + std::strlen(p)); }

const char* ut_find_comment(const char* p) {
  const char* const start = p;
  for (char quote = '\0'; *p; ++p) {
    if (!quote) {
      if (*p == '#') return backOverBlanks(start, p);
      if (*p == '"' || *p == '\'') quote = *p;
    } else if (*p == quote) {
      quote = '\0';
    } else if (*p == '\\' && p[1]) {
      ++p;
    } else {
      p += characterAt(p).size() - 1;
    }
  }
  return p;
}

bool ut_is_word_char(char c) { return isIdentChar(c) || ut_is_quote(c); }

const char* ut_word_end(const char* p) {
  if (ut_is_quote(*p)) {
    p += 1 + std::strcspn(p + 1, "\"\n");
    return ut_is_quote(*p) ? p + 1 : p;
  }
  while (isIdentChar(*p) || *p == '/') ++p;
  return p;
}

char* ut_copy_word(const char* p, const char** end) {
  const char* stop = ut_word_end(p);
  setEnd(end, stop);
  if (ut_is_quote(*p)) {
    ++p;
    if (stop > p && ut_is_quote(stop[-1])) --stop;
  }
  return newCString({p, stop});
}

bool ut_is_ident_start(char c) { return isAsciiLetter(c) || c == '_'; }

const char* ut_ident_end(const char* p) {
  if (!ut_is_ident_start(*p)) return p;
  while (isIdentChar(*p)) ++p;
  return p;
}

char* ut_copy_ident(const char* p, const char** end) {
  const char* stop = ut_ident_end(p);
  setEnd(end, stop);
  return newCString({p, stop});
}

bool ut_is_quote(char c) { return c == '"'; }
bool ut_is_digit(char c) { return isAsciiDigit(c); }

const char* ut_number_end(const char* p) { return endOfParse(ut_parse_number, p); }
uint64_t ut_parse_number(const char* p, const char** end) { return parseInBase(p, end, 0); }
const char* ut_hex_end(const char* p) { return endOfParse(ut_parse_hex, p); }
uint64_t ut_parse_hex(const char* p, const char** end) { return parseInBase(p, end, 16); }
const char* ut_sized_number_end(const char* p) { return endOfParse(ut_parse_sized_number, p); }

uint64_t ut_parse_sized_number(const char* p, const char** end) {
  const char* stop = nullptr;
  const uint64_t value = ut_parse_number(p, &stop);
  const int shift = stop == p ? 0 : *stop == 'K' ? 10 : *stop == 'M' ? 20 : *stop == 'G' ? 30 : 0;
  setEnd(end, shift ? stop + 1 : stop);
  return value << shift;
}

const char* ut_string_end(const char* p) {
  if (!ut_is_quote(*p)) return p;
  for (++p; *p && !ut_is_quote(*p);) p += *p == '\\' && p[1] ? 2 : characterAt(p).size();
  return *p ? p + 1 : p;
}

char* ut_copy_string(const char* p, const char** end) {
  const char* stop = ut_string_end(p);
  setEnd(end, stop);
  if (stop == p) return nullptr;
  char* text = newCString({p, stop});
  ut_unquote(text, text);
  return text;
}

void ut_unquote(char* dst, const char* src) {
  if (*src) ++src;
  while (*src && !ut_is_quote(*src)) {
    if (*src == '\\' && src[1]) {
      *dst++ = takeEscape(++src);
    } else {
      for (size_t n = characterAt(src).size(); n > 0; --n) *dst++ = *src++;
    }
  }
  *dst = '\0';
}

char* ut_quote_string(const char* s) {
  if (!s) return nullptr;
  std::string quoted = "\"";
  while (*s) {
    const std::string_view character = characterAt(s);
    if (const char letter = ut_escape_letter(*s)) {
      quoted += {'\\', letter};
    } else if (character.size() == 1 && platform::isLeadByte(static_cast<unsigned char>(*s))) {
      quoted += octalEscape(*s);  // it has no second byte, and none may follow
    } else {
      quoted += character;
    }
    s += character.size();
  }
  return gen_strdup((quoted + '"').c_str());
}

char ut_escape_letter(char c) {
  if (const size_t control = kControls.find(c); control != std::string_view::npos) return kControlLetters[control];
  return kEscapedAsThemselves.find(c) != std::string_view::npos ? c : '\0';
}

char* ut_replace_all(char* text, const char* pattern, const char* replacement) {
  if (!text || !pattern || !*pattern || !replacement) return text;
  const OwnedString old_text(text);
  std::string result;
  const char* rest = text;
  for (const char* match; (match = std::strstr(rest, pattern)); rest = match + std::strlen(pattern)) {
    result.append(rest, match).append(replacement);
  }
  return gen_strdup(result.append(rest).c_str());
}

std::string_view characterAt(const char* p) { return {p, characterLength(p)}; }

MacroReference macroReferenceAt(const char* p) {
  const char* brace = p[0] == '$' && p[1] == '{' ? std::strchr(p, '}') : nullptr;
  if (!brace) return {};
  return {std::string_view(p + 2, brace), brace + 1};
}
