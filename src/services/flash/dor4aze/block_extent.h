#pragma once

#include <cstdint>

#include "services/flash/dor4aze/outcome.h"
#include "services/flash/driver_api/driver_api.h"

// Where a block lies. These two host calls carry no error record, and without an answer they yield no bytes and an
// address beyond all flash: a check of nothing would pass, and an erase would have nothing to do.

inline uint32_t sizeOfBlock(uint64_t bi, int32_t block, Outcome& outcome) {
  const uint32_t bytes = host_f2_block_size(bi, block);
  if (bytes == 0) outcome.fail(EInfoId::kFailed, "The host gave no size for block %d", block);
  return bytes;
}

inline uint64_t addressOfBlock(uint64_t bi, int32_t block, Outcome& outcome) {
  const uint64_t address = host_f2_block_address(bi, block);
  if (address == UINT64_MAX) outcome.fail(EInfoId::kFailed, "The host gave no address for block %d", block);
  return address;
}
