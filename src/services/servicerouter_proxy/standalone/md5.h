#pragma once

#include <cstdint>

// The message digest of RFC 1321. It is broken as a defence against anyone who chooses the data.
struct md5_context {
  uint32_t state[4] = {};
  uint32_t bitCount[2] = {};  // low word first
  uint8_t buffer[64] = {};    // the block that is not yet full
};

void md5_init(md5_context* context);
void md5_update(md5_context* context, const void* data, uint32_t count);

// Zeroes the context, which needs `md5_init` before it is used again.
void md5_final(uint8_t digest[16], md5_context* context);

// Compresses one block into the state.
void md5_transform(uint32_t state[4], const uint8_t block[64]);
