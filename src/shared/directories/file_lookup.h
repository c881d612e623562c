#pragma once

// Looking a file up along the user's and the installation's directories. The result is the first candidate that
// passes the access test `mode`, or null; the caller frees it. An absolute name is its own only candidate. `types` is
// a list of install types that ends with 0. `site_only` leaves out the user's and the "config" directories.

// The access test. For execution (1), a program counts also without its ".exe".
bool gen_file_usable(const char* path, int mode);

// In the install directories.
[[nodiscard]] char* gen_find_install_file(const int* types, const char* name, int mode);

// In the user's versioned and base directories, `extra_dir` (optional), each "config", and each "defaults".
[[nodiscard]] char* gen_find_config_file(const int* types, bool site_only, const char* name, int mode);
[[nodiscard]] char* gen_find_config_file_in(const int* types, const char* extra_dir, bool site_only, const char* name,
                                            int mode);

// In the user's directories, `first_dirs`, the IDE's "config" and "defaults", and `second_dirs`; a directory is never
// the result. Both lists are optional and end with null. An optional `*error` is set to null.
[[nodiscard]] char* gen_find_config_file_ex(const char* name, int mode, bool site_only, const char* const* first_dirs,
                                            const char* const* second_dirs, char** error);

// The configuration file to read in `dir`: override/name.cfg (when asked) or twk.cfg, when readable; else name.cfg
// with `fall_back_to_name` and twk.cfg without.
[[nodiscard]] char* gen_config_file_path(const char* dir, const char* name, bool fall_back_to_name,
                                         bool check_override);
