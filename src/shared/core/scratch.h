#pragma once

#include <cstdint>

// Buffers for short-lived results, from a ring that the library owns. With `slots` N, any N results in a row are
// distinct. A size of 0, or a null text, gives null.
void* gen_scratch_buffer(int slots, uint64_t size);
void* gen_scratch_buffer_zeroed(int slots, uint64_t size);
char* gen_scratch_strdup(int slots, const char* text);
