#pragma once

#include <cstdint>

// Short stand-ins for a path.

// Each byte is XORed into the hash after a rotation by seven bits. Null gives 0.
uint32_t gen_strhash_rot7(const char* text);

// A file name of fewer than `len` characters, which the caller frees: eight hex digits of a hash and the tail of
// `path`, with '@' for each '/', '\' and ':'. The hash is of that tail or of the whole path. Null for a `len` below 10.
[[nodiscard]] char* gen_shortname(const char* path, int len, bool hash_tail);
[[nodiscard]] char* gen_shortname64(const char* path);

struct gen_path_hashes {
  int32_t first15 = 0;
  int32_t all53 = 0;
  int32_t all97 = 0;
};

// The hashes of the full path name, in a record that the next call overwrites. Null gives null.
gen_path_hashes* gen_path_fingerprint(const char* path);

// A copy, which the caller frees. Null gives null.
[[nodiscard]] gen_path_hashes* gen_copy_path_fingerprint(const gen_path_hashes* hashes);

// False when either is null.
bool gen_same_path_fingerprint(const gen_path_hashes* a, const gen_path_hashes* b);
