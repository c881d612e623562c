#pragma once

// Searches in C strings. A result points into `hay`; it is null when there is no match or an argument is null.

// The first occurrence. An empty needle is never found.
const char* gen_strstr(const char* hay, const char* needle);

// The first occurrence, ignoring ASCII case. An empty needle is found at the start of any text but the empty one.
const char* gen_strcasestr(const char* hay, const char* needle);

// The last occurrence, exact or ignoring ASCII case. An empty needle is found at the terminating NUL.
const char* gen_strrstr(const char* hay, const char* needle);
const char* gen_strcaserstr(const char* hay, const char* needle);

// Whether `pattern` matches exactly the first `len` characters of `text`: '?' stands for one character, '*' for any
// number of them.
bool gen_wildmatch(const char* pattern, const char* text, int len, bool case_sensitive);
