#pragma once

#include <cstdint>
#include <string_view>

// Copies of C strings, from the allocation hook. The caller frees them. The copy of null is null.

[[nodiscard]] char* gen_strdup(const char* s);

// At most `n` characters in a block of `n` + 1 bytes; null for a negative `n`.
[[nodiscard]] char* gen_strndup(const char* s, int64_t n);

// A terminated copy of a view; never null.
[[nodiscard]] char* newCString(std::string_view text);

// Copy `s`, then free `old`; so `s` may lie inside `old`.
[[nodiscard]] char* gen_strdup_replace(char* old, const char* s);
[[nodiscard]] char* gen_strndup_replace(char* old, const char* s, int n);

// Replace the owned string in `slot` by a copy of `s`, which may lie inside it.
void gen_strassign(char** slot, const char* s);
void gen_strnassign(char** slot, const char* s, int n);

// Copies with the ASCII letters in one case.
[[nodiscard]] char* gen_strlower(const char* s);
[[nodiscard]] char* gen_strupper(const char* s);
