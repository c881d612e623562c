#pragma once

#include <cstdio>

#include "shared/core/allocation.h"

// The buffer that the readers below fill and grow. Keep it from call to call; it frees itself.
struct GenLineBuffer {
  OwnedString buffer;
  int capacity = 0;
};

// The next three return a text in `line`, valid until the next call, or null at the end of the input.

// A line without its end, which is LF, CR or CR LF.
[[nodiscard]] char* gen_getline(FILE* stream, GenLineBuffer* line);

// The same without blanks and tabs at either end and, with `strip_comments`, without what starts at the first '#'.
[[nodiscard]] char* gen_getline_trimmed(FILE* stream, GenLineBuffer* line, bool skip_empty, bool strip_comments);

// A run of characters that are not white space.
[[nodiscard]] char* gen_getword(FILE* stream, GenLineBuffer* line);

// A line of any length with its line feed, which the caller frees. Empty at the end; null for a null stream.
[[nodiscard]] char* gen_fgets_alloc(FILE* stream);
