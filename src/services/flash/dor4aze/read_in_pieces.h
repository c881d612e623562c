#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>

#include "services/flash/dor4aze/probe.h"

// Reads `bytes` bytes from `address` on in pieces as large as `storage`, and hands each to `visit(offset, piece)`,
// which answers whether to go on. `address` may also be a function, which is then asked again before each piece.
// Answers false when a read failed or `visit` stopped.
template <typename Address, typename Visit>
bool readInPieces(Probe& probe, Address address, uint64_t bytes, std::span<uint8_t> storage, Visit visit) {
  for (uint64_t offset = 0; offset < bytes; offset += storage.size()) {
    const std::span<uint8_t> piece = storage.first(std::min<uint64_t>(bytes - offset, storage.size()));
    uint64_t start = 0;
    if constexpr (std::is_invocable_v<Address>) {
      start = address();
    } else {
      start = address;
    }
    probe.readBytes(start + offset, piece);
    if (probe.failed() || !visit(offset, std::span<const uint8_t>(piece))) return false;
  }
  return true;
}
