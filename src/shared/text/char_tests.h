#pragma once

// Tests for the readers of text files, whatever the locale.

// Vertical tab is no space.
constexpr bool gen_isspace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
constexpr bool gen_isblank(int c) { return c == ' ' || c == '\t'; }
constexpr bool gen_isupper_ascii(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool gen_isalnum_ascii(int c) {
  return gen_isupper_ascii(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A semicolon, or anything but a visible ASCII character.
constexpr bool gen_is_break_char(int c) { return c == ';' || c <= ' ' || c >= 127; }

// Whether `text` is nothing but blanks and tabs; false for null.
bool gen_isblankstr(const char* text);

// 3 when `text` starts with the UTF-8 byte-order mark, else 0.
int gen_utf8_bom_len(const char* text);

// Reports a length that an int cannot hold.
int gen_strlen_int(const char* text);
