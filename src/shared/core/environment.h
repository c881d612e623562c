#pragma once

// The value of a variable, or `fallback` when it is unset or empty. It lasts until the variable changes.
const char* gen_getenv(const char* name, const char* fallback);

// The same with null as the fallback. `name` may be null.
const char* gen_getenv_nonempty(const char* name);

// A null value is the empty one: the variable stays set, and children see it so, though `gen_getenv` reads it as
// unset. False for a null or empty name, and when the system refuses.
[[nodiscard]] bool gen_setenv(const char* name, const char* value);

// Copies at most `len` characters of the next element of a ';' list into the `len` + 1 bytes at `buffer`. Returns
// where the next call continues, or null when no element is left.
[[nodiscard]] const char* gen_next_path_element(const char* list, char* buffer, int len);
