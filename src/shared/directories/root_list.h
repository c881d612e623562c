#pragma once

// The process-wide list of root directories, and the name of a path below the root that holds it. A text names at
// most 128 roots, separated by ';' or ','.

// An index map has a slot for each entry of a text: the index of the root that it was merged into, or one of these.
inline constexpr int kRootEntryNew = -1;
inline constexpr int kRootEntryEmpty = -2;

// Replaces the list by the full path names of the entries, and returns the count.
int gen_rootlist_set(const char* text, bool normalise);

// Adds the entries as they are written, to an emptied list unless `keep`, and returns the change of the count. With
// `map` and `map_count`, an entry that is there already, in any case and with either separator, is merged, and the
// caller frees the index map.
int gen_rootlist_add(const char* text, bool normalise, bool keep, int** map, int* map_count);

void gen_rootlist_free();

// From now on, look-ups use the view path while it is active. Returns the address of that flag.
int* gen_rootlist_use_viewpath();

// Lends the null-terminated roots and, for each, the absolute name as written when that differs (else null). Either
// pointer may be null. Returns the count.
int gen_rootlist_get(char*** roots, char*** written_forms);

// The parser behind set and add: fills the caller's arrays from index `start` on and returns the new count. With
// `capacity` they grow; without it they are new. A null or empty text releases them. `as_given` learns whether the
// names were stored unresolved.
int gen_rootlist_parse(const char* text, bool normalise, char*** roots, char*** written_forms, int* as_given,
                       bool resolve, int start, int* capacity, int** map, int* map_count);

// The rest of `path` below the first root that holds it, "." for the root itself, or null. The caller frees it.
// The optional `index` receives that root's index, or -1. A relative path is first made absolute, unless the list was
// stored unresolved; an `as_given_override` of 0 or more decides that in the list's place.
[[nodiscard]] char* gen_rootlist_find(const char* path, int* index);
[[nodiscard]] char* gen_rootlist_find_in(const char* path, int* index, char** roots, char** written_forms, int count,
                                         int as_given_override);

// The same without the view path.
[[nodiscard]] char* gen_rootlist_match(char** roots, char** written_forms, int count, const char* path, int* index);

// The same for one root. '/' and '\' are one separator; ASCII case is ignored only when `root` starts with a drive or
// a network prefix.
[[nodiscard]] char* gen_path_under_root(const char* root, const char* path);

// A lone drive, or a name that starts with a letter and whose first separator follows a colon.
bool gen_is_drive_path(const char* path);
