#pragma once

// A string array is a pair {strings, count} kept by the caller. It owns its strings, any of which may be null.

void gen_strarray_init(char*** strings, int* count);

// Frees the strings and the array, and leaves the pair empty.
void gen_strarray_free(char*** strings, int* count);

// Append a copy of `text`, or of at most `n` characters of it, and return that copy.
char* gen_strarray_add(char*** strings, int* count, const char* text);
char* gen_strarray_addn(char*** strings, int* count, const char* text, int n);

// Makes a new array of copies of `count` strings (-1: up to the first null one), followed by a null slot when
// `terminate` is set. `out_count` is optional. A null source gives the empty pair.
void gen_strarray_copy(char*** out, int* out_count, const char* const* source, int count, bool terminate);

// The index of the first string equal to `text`, ignoring ASCII case unless `exact`; -1 when there is none.
int gen_string_index(const char* const* strings, int count, const char* text, bool exact);
