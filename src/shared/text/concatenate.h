#pragma once

#include <cstdint>

// Concatenations into a new string, which the caller frees. A null part adds nothing. Each `_free` twin frees its
// first argument once the result is built, so that `s = gen_strcat2_free(s, more)` extends a string.

// Null when `b` is null and `a` is null or empty.
[[nodiscard]] char* gen_strcat2(const char* a, const char* b);
[[nodiscard]] char* gen_strcat2_free(char* a, const char* b);

// `a` and at most `n` characters of `b`. Null when `a` is null or empty and `b` is null or `n` negative.
[[nodiscard]] char* gen_strncat2(const char* a, const char* b, int64_t n);
[[nodiscard]] char* gen_strncat2_free(char* a, const char* b, int n);

// With a null part, `gen_strcat2` of the other two.
[[nodiscard]] char* gen_strcat3(const char* a, const char* b, const char* c);
[[nodiscard]] char* gen_strcat3_free(char* a, const char* b, const char* c);

// `sep` goes between the parts unless it is NUL or one of them is null.
[[nodiscard]] char* gen_strcat_sep(const char* a, char sep, const char* b);
[[nodiscard]] char* gen_strcat_sep_free(char* a, char sep, const char* b);

// The last part is `value` in decimal.
[[nodiscard]] char* gen_strcat_int(const char* a, int value);
[[nodiscard]] char* gen_strcat_int_free(char* a, int value);
[[nodiscard]] char* gen_strcat_sep_long(const char* a, char sep, int value);
[[nodiscard]] char* gen_strcat_sep_long_free(char* a, char sep, int value);

// Four to nine parts; never null.
[[nodiscard]] char* gen_strcat4(const char* a, const char* b, const char* c, const char* d);
[[nodiscard]] char* gen_strcat4_free(char* a, const char* b, const char* c, const char* d);
[[nodiscard]] char* gen_strcat5(const char* a, const char* b, const char* c, const char* d, const char* e);
[[nodiscard]] char* gen_strcat5_free(char* a, const char* b, const char* c, const char* d, const char* e);
[[nodiscard]] char* gen_strcat6(const char* a, const char* b, const char* c, const char* d, const char* e,
                                const char* f);
[[nodiscard]] char* gen_strcat6_free(char* a, const char* b, const char* c, const char* d, const char* e,
                                     const char* f);
[[nodiscard]] char* gen_strcat7(const char* a, const char* b, const char* c, const char* d, const char* e,
                                const char* f, const char* g);
[[nodiscard]] char* gen_strcat7_free(char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                                     const char* g);
[[nodiscard]] char* gen_strcat8(const char* a, const char* b, const char* c, const char* d, const char* e,
                                const char* f, const char* g, const char* h);
[[nodiscard]] char* gen_strcat8_free(char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                                     const char* g, const char* h);
[[nodiscard]] char* gen_strcat9(const char* a, const char* b, const char* c, const char* d, const char* e,
                                const char* f, const char* g, const char* h, const char* i);
[[nodiscard]] char* gen_strcat9_free(char* a, const char* b, const char* c, const char* d, const char* e, const char* f,
                                     const char* g, const char* h, const char* i);
