#pragma once

// Renaming and moving files, not directories: 0 or -1. An existing target is replaced, even a read-only one, but is
// kept when the rename fails. A file that is moved onto itself stays.

[[nodiscard]] int gen_rename(const char* from, const char* to);

// In one transaction, where the system can.
[[nodiscard]] int gen_rename_transacted(const char* from, const char* to);

// Copies and removes the file when it cannot be renamed.
[[nodiscard]] int gen_move(const char* from, const char* to);

// Moves the files directly in `source_dir` that have `ext` (null or "*": all). Goes on after a failure.
[[nodiscard]] int gen_move_files(const char* source_dir, const char* target_dir, const char* ext);
