#pragma once

// Mode bits. Only the owner's write bit (0200) has an effect: without it a file is read-only.

// The file's mode, or 0 when it is missing. An optional `*mode` that holds 0 receives it, or 0664 for a missing file.
int gen_getmode(const char* path, int* mode);

// Each changes `base_mode`, or with 0 the file's own, and gives the result to the file. It returns the file's mode
// from before, or 0 when the file is missing.
int gen_chmod_clear_read(const char* path, int base_mode);
int gen_chmod_readonly(const char* path, int base_mode);
int gen_chmod_add_read(const char* path, int base_mode);
int gen_chmod_add_write(const char* path, int base_mode);
int gen_chmod_add_rw(const char* path, int base_mode);
int gen_chmod_user_write(const char* path, int base_mode);
int gen_chmod_add_exec(const char* path);

// Puts back a mode that one of those returned. Leaves errno as it is.
void restoreMode(const char* path, int previous_mode);

// Gives `target` the mode of `source` and returns it; 0 when `source` is missing.
int gen_copymode(const char* target, const char* source);
