#pragma once

// How two paths relate, judged by their texts. ASCII case is ignored, and null gives false unless said otherwise.

// These three take the paths as written, and '/' differs from '\'.

// Whether `a` and `b` differ only in their last components.
bool gen_path_same_dir(const char* a, const char* b);

// Whether `path` is `dir` and exactly one more component.
bool gen_path_is_child(const char* dir, const char* path);

// Whether `path` continues `dir` after a separator.
bool gen_path_is_within(const char* dir, const char* path);

// Whether `path` is `dir` or lies below it, once both are normalised.
bool gen_path_is_under(const char* path, const char* dir);

// Whether the last components of `a` are those of `b`, once both are normalised and `b` has lost its leading "." and
// ".." components.
bool gen_path_endswith(const char* a, const char* b, bool exact_case);

// Whether both have the same full path name, a final separator aside. Two nulls are the same.
bool gen_samepath(const char* a, const char* b);

// The same, but false at once when their base names differ.
bool gen_samepath_quick(const char* a, const char* b);

// Moves two absolute paths past the directories that they share. False when that is none, the root alone, or a part
// of a network prefix (host and share).
bool gen_strip_common_dir(const char** a, const char** b);

// The way from `from_dir` to `to_path`, both normalised, with at most `max_depth` ".." components, which the caller
// frees; null when there is none. With `retry_full` a failure is tried again on the full path names.
[[nodiscard]] char* gen_relpath(const char* from_dir, const char* to_path, bool retry_full, int max_depth);
