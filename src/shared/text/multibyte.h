#pragma once

#include <cstddef>
#include <string_view>

#include "platform/process.h"

// Text in the encoding of the C library's locale, where a character may take several bytes.

// The longest character of the locale that `gen_setlocale` last set; 8 before that, and after a failure. The functions
// below take the current locale's at each call, however it was set.
int gen_mb_cur_max();
char* gen_setlocale(int category, const char* locale);

constexpr int gen_ishighbit(int c) { return c >> 7 & 1; }

// The bytes of the first character: -1 for null, 0 for the empty text, 1 for an invalid one.
int gen_mblen(const char* text);

enum GenMbMode : int {
  kMbLast = 0,  // the last character that lies whole within the first n bytes
  kMbAt = 1,    // the one that holds byte n
  kMbNext = 2,  // the first that starts behind byte n
};

// Whether a byte opens a character of two bytes, as `platform::isLeadByte` tells for the system's code page.
using LeadByteTest = bool (*)(unsigned char byte);

// The bytes of the character at `at` (within `text`) as every function that quotes, escapes or looks for a special
// character takes it: two for a lead byte of the system's code page with a second byte behind it, which may equal a
// backslash, '|' or '^'; else those of a character of the C library's locale; else one. A lead byte without a second
// byte (before the end or before a byte below `kLowestSecondByte`) stands alone; quoting functions whose readers decode
// octal escapes write such a byte as one, so that what they put after it cannot become its second byte.
inline constexpr unsigned char kLowestSecondByte = 0x40;
size_t characterLength(std::string_view text, size_t at, LeadByteTest is_lead = platform::isLeadByte);
// The same at `p`, within a text that ends with a NUL (`*p` is not that NUL).
size_t characterLength(const char* p, LeadByteTest is_lead = platform::isLeadByte);

// Where the first character from `from` on that is one of the single bytes `characters` begins, or npos. The second
// byte of a character is never one.
size_t findCharacter(std::string_view text, std::string_view characters, size_t from = 0,
                     LeadByteTest is_lead = platform::isLeadByte);

// Finds a character, or the end of the text. The outputs, which may be null, get its offset, the number of characters
// before it, and its length. Null for a null text.
const char* gen_mb_locate(const char* text, int n, GenMbMode mode, bool stop_at_invalid, int* offset, int* index,
                          int* length);

// The same, one result at a time. For a null text the numbers are kMbNoText.
inline constexpr int kMbNoText = -0x10000000;
const char* gen_mb_last(const char* text, int n);
const char* gen_mb_at(const char* text, int n);
const char* gen_mb_next(const char* text, int n);
int gen_mb_last_off(const char* text, int n);
int gen_mb_at_off(const char* text, int n);
int gen_mb_next_off(const char* text, int n);
int gen_mb_last_idx(const char* text, int n);
int gen_mb_at_idx(const char* text, int n);
int gen_mb_next_idx(const char* text, int n);
int gen_mb_last_len(const char* text, int n);
int gen_mb_at_len(const char* text, int n);
int gen_mb_next_len(const char* text, int n);

// The characters in reverse order, for the caller to free. Null for a null, empty or invalid text.
[[nodiscard]] char* gen_mbs_reverse(const char* text);

// 0 for null.
int gen_wcslen16(const char16_t* text);

// Stores the low 16 bits and returns the next place; null for null.
char16_t* gen_put_u16(char16_t* place, int value);
