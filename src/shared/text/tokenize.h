#pragma once

// The two tokenizers cut `buf` in place at the first character of `seps`. `rest` (optional) receives the text after
// the cut, or null when the token ran to the end.

// The next token, leading separators skipped; null when there is none. A null `buf` leaves `rest` alone.
char* gen_strtok(char* buf, const char* seps, char** rest);

// The next field, which may be empty; null when `seps` is empty. A null or empty `buf` gives null and leaves `rest`
// alone.
char* gen_strsep(char* buf, const char* seps, char** rest);

// Copies the command-line word that `line` starts with: up to the first space outside double quotes, less up to two
// enclosing pairs of them, escapes left as written. The caller frees `*word`. `*rest` is null at the end of the line.
void gen_next_word(const char* line, char** word, const char** rest);
