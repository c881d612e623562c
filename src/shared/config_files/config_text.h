#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Scanning and quoting for the attribute reader and writer. A function named `..._end` returns the position after the
// item at `p`, or `p` when there is none. Every `end` is optional and receives that position. The caller frees what
// `ut_copy_...` returns.

// Blanks are spaces and tabs.
const char* ut_skip_blanks(const char* p);
// The end of the text, less its trailing blanks.
const char* ut_trim_blanks(const char* p);
// Where the blanks before the first '#' outside single and double quotes begin; else the end of the text.
const char* ut_find_comment(const char* p);

// A letter, digit, underscore or double quote: what a word starts with.
bool ut_is_word_char(char c);
// A word is a run of letters, digits, underscores and slashes, or a quoted text, without escapes, on one line.
const char* ut_word_end(const char* p);
// The word without its quotes.
[[nodiscard]] char* ut_copy_word(const char* p, const char** end);

bool ut_is_ident_start(char c);
const char* ut_ident_end(const char* p);
[[nodiscard]] char* ut_copy_ident(const char* p, const char** end);

bool ut_is_quote(char c);
bool ut_is_digit(char c);

// Hexadecimal after 0x, octal after 0, else decimal.
const char* ut_number_end(const char* p);
uint64_t ut_parse_number(const char* p, const char** end);
const char* ut_hex_end(const char* p);
uint64_t ut_parse_hex(const char* p, const char** end);
// A number that may end in K, M or G.
const char* ut_sized_number_end(const char* p);
uint64_t ut_parse_sized_number(const char* p, const char** end);

// A string is in double quotes, with backslash escapes. The end of the text closes it too.
const char* ut_string_end(const char* p);
// Its unquoted text; null when there is no string at `p`.
[[nodiscard]] char* ut_copy_string(const char* p, const char** end);
// Writes the text of the string at `src` to `dst`, which may be the same place.
void ut_unquote(char* dst, const char* src);
// The string for a text; null for null. The caller frees it.
[[nodiscard]] char* ut_quote_string(const char* s);
// What follows the backslash when `c` is quoted; NUL when it needs no escape.
char ut_escape_letter(char c);

// Replaces every `pattern` in `text`, which it frees, and returns the new text. With a null argument or an empty
// pattern, that is `text`.
[[nodiscard]] char* ut_replace_all(char* text, const char* pattern, const char* replacement);

// The character at `p`: several bytes where the system's code page or the locale says so (`characterLength`), and
// else one.
std::string_view characterAt(const char* p);

// A reference ${NAME}, which runs to the first closing brace.
struct MacroReference {
  std::string_view name;
  const char* end = nullptr;  // null when there is no reference

  explicit operator bool() const { return end != nullptr; }
};
MacroReference macroReferenceAt(const char* p);
