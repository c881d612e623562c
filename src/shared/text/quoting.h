#pragma once

#include <string>
#include <string_view>

#include "shared/text/multibyte.h"

// Quotes and C escapes. Every string returned is new and the caller frees it; null gives null. A character of several
// bytes (`characterLength`) is taken whole, so that a second byte that equals a backslash or a quote stays a part of
// it.

// The quote that `s` (not null) needs as a word of a command line: '"', '\'' or NUL for none.
char gen_quote_char_for(const char* s);

// Whether `s` holds a space or a double quote.
bool gen_needs_quotes(const char* s);

// Puts a backslash before both kinds of quote and before backslashes, writes control characters as C escapes when
// `c_escapes` is set, and wraps the result in `quote` unless that is NUL.
[[nodiscard]] char* gen_escape_quoted(const char* s, char quote, bool c_escapes);
std::string escapeQuoted(std::string_view s, char quote, bool c_escapes, LeadByteTest is_lead = platform::isLeadByte);
[[nodiscard]] char* gen_dquote(const char* s);  // in double quotes, no C escapes
[[nodiscard]] char* gen_squote(const char* s);  // in single quotes, no C escapes
[[nodiscard]] char* gen_escape(const char* s);  // C escapes, no quotes

// A backslash and the three octal digits of `c`, which every reader of escapes decodes.
std::string octalEscape(char c);

// A plain copy unless `gen_needs_quotes`; then `gen_dquote`, or `s` between single quotes with nothing escaped.
[[nodiscard]] char* gen_quote_if_needed(const char* s, bool use_double);

// Decodes the character or C escape at `*cursor` and moves past it. A backslash that ends the text gives NUL.
char gen_unescape_char(const char** cursor);

// Leaves out every unescaped `drop`, wherever it stands, and decodes escapes when `decode` is set.
[[nodiscard]] char* gen_strip_unescape(const char* s, char drop, bool decode);
std::string stripUnescape(const char* s, char drop, bool decode, LeadByteTest is_lead = platform::isLeadByte);
[[nodiscard]] char* gen_strip_squotes(const char* s);  // decodes too
[[nodiscard]] char* gen_strip_dquotes(const char* s);  // decodes too
[[nodiscard]] char* gen_unescape(const char* s);       // drops nothing
[[nodiscard]] char* gen_unquote_all(const char* s);    // decodes, and drops the kind of quote that `s` starts with

// Undoes `gen_quote_if_needed`: a single-quoted text loses its enclosing quotes, a double-quoted one goes through
// `gen_unquote_all`, any other is copied.
[[nodiscard]] char* gen_unquote(const char* s);
