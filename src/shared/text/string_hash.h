#pragma once

#include <cstdint>

// A 31-bit hash of `len` characters. Of ten or more it samples nine: the first, middle and last three.
uint32_t gen_strhash(const char* s, int len);

// A 31-bit hash of all `len` characters, padded to nine with blanks.
uint32_t gen_strhash_padded(const char* s, int len);
