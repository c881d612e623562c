#pragma once

#include <cstdint>

// Comparisons of C strings that accept null. "Ignoring case" folds ASCII letters only, whatever the locale.

// Equality: two nulls are equal, and null equals no string. The `eq` forms are exact, the `equal` forms ignore case.
bool gen_streq(const char* a, const char* b);
bool gen_strequal(const char* a, const char* b);
bool gen_strequal2(const char* a, const char* b);
bool gen_strneq(const char* a, const char* b, uint64_t n);
bool gen_strnequal(const char* a, const char* b, uint64_t n);

// The C library's strcmp, with null read as "".
int gen_strcmp(const char* a, const char* b);

// Order as -1, 0 or 1, with null read as "". Bytes are signed here: 0x80 and above come before ASCII.
int gen_strcasecmp(const char* a, const char* b);
int gen_strncmp(const char* a, const char* b, int n);
int gen_strncasecmp(const char* a, const char* b, int64_t n);

// Whether `s` starts with `prefix`, or with its first `n` characters (all of them for a negative `n`). A null prefix
// starts everything; a null `s` has no other prefix.
bool gen_strprefix(const char* s, const char* prefix);
bool gen_strnprefix(const char* s, const char* prefix, int n);
bool gen_strcaseprefix(const char* s, const char* prefix);
bool gen_strncaseprefix(const char* s, const char* prefix, int n);

// Whether `s` ends with `suffix`, with the same rules for null.
bool gen_strsuffix(const char* s, const char* suffix);
