#pragma once

// The separator that joined and normalised paths are written with; a backslash at first.
extern char gen_path_separator;

// Takes '/' or '\' and ignores any other character. Returns `c`.
char gen_set_path_separator(char c);

// Removes "." and ".." components and doubled separators in place; null is ignored. A network prefix (host and
// share), which ".." cannot leave, a leading "./" and a trailing separator stay. With `convert` both separators count
// and become `gen_path_separator`, and a drive letter becomes upper case; without it only '/' counts.
void gen_normalize_path_ex(char* path, bool convert);
void gen_normalize_path(char* path);
void gen_normalize_path2(char* path);
void gen_normalize_path_noconv(char* path);
