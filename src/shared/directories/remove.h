#pragma once

// Removing files and trees: 0, or -1 when something stays. Each goes on after a failure. A link is removed as a link,
// and what it points to is left alone.

// Also a read-only file, but no directory.
[[nodiscard]] int gen_remove_force(const char* path);

// Everything in `dir` and, for `gen_rmtree`, `dir` itself.
[[nodiscard]] int gen_rmtree_ex(const char* dir, bool remove_self);
[[nodiscard]] int gen_rmtree(const char* dir);
[[nodiscard]] int gen_empty_dir(const char* dir);

// The files directly in `dir`: all, those with an extension, or all but three. A path to keep may be null, and must
// be spelled exactly as `dir` joined with the name is.
[[nodiscard]] int gen_remove_files(const char* dir);
[[nodiscard]] int gen_remove_files_with_ext(const char* dir, const char* ext);
[[nodiscard]] int gen_remove_files_except(const char* dir, const char* keep1, const char* keep2, const char* keep3);
