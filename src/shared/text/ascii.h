#pragma once

#include <cstring>
#include <string_view>

// ASCII letters and digits, whatever the locale.
constexpr bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isAsciiLetter(char c) { return isAsciiUpper(c) || isAsciiLower(c); }
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char toAsciiLower(char c) { return isAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char toAsciiUpper(char c) { return isAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The value of `c` as a digit of a base up to 36; -1 when it is none.
constexpr int digitValue(char c, int base) {
  const int value = isAsciiDigit(c) ? c - '0' : isAsciiLetter(c) ? toAsciiLower(c) - 'a' + 10 : base;
  return value < base ? value : -1;
}

// A view of a C string, with null read as "".
constexpr std::string_view viewOf(const char* s) { return s ? s : ""; }

// The same of at most `n` characters, of all for a negative `n`. Nothing beyond them or the NUL is read.
constexpr std::string_view viewOf(const char* s, std::ptrdiff_t n) {
  if (!s || n < 0) return viewOf(s);
  if (!std::is_constant_evaluated()) return {s, strnlen(s, static_cast<size_t>(n))};
  std::ptrdiff_t length = 0;
  while (length < n && s[length] != '\0') ++length;
  return {s, static_cast<size_t>(length)};
}
