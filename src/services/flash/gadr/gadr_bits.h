#pragma once

#include <cstdint>

#include "services/flash/gadr/gadr.h"
#include "services/flash/gadr/gadr_mode.h"

// For the sources of this folder: the four modes as two masks over the 64-bit value.
namespace gadr_bits {

inline bool hasShortOffset() { return gadr_mode_is_16bit() || gadr_mode_is_16bit_16seg(); }

// The offset: the bits within which arithmetic wraps.
inline uint64_t offsetMask() {
  if (hasShortOffset()) return UINT16_MAX;
  return gadr_mode_is_64bit() ? UINT64_MAX : UINT32_MAX;
}

// The bits that tell two addresses apart: the offset, and the segment if there is one.
inline uint64_t significantMask() { return gadr_mode_is_16bit_16seg() ? UINT32_MAX : offsetMask(); }

inline uint64_t offsetOf(gadr address) { return gadr_to_u64(address) & offsetMask(); }
inline uint64_t significantPart(gadr address) { return gadr_to_u64(address) & significantMask(); }
inline uint32_t segmentOf(gadr address) { return address.lo >> 16; }

// Replaces the offset by as much of `offset` as fits, and keeps all other bits.
inline void setOffset(gadr* address, uint64_t offset) {
  *address = gadr_from_u64((gadr_to_u64(*address) & ~offsetMask()) | (offset & offsetMask()));
}

}  // namespace gadr_bits
