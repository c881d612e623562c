#pragma once

#include <cstdint>

#include "services/flash/driver_api/einfo.h"

// The CRC-32 of a whole block; it means nothing after a failure. Erased system-ROM work flash, which cannot be read,
// counts as all ones; a bank that is verified by blank maps instead always answers 0.
[[nodiscard]] uint32_t dor4aze_block_crc(uint64_t bi, int32_t block, einfo* error);

// By an agent where that is possible and worth it, else as `block_crc_readback`.
[[nodiscard]] uint32_t block_crc_on_target(uint64_t bi, int32_t block, einfo* error);

// By reading the block through the host.
[[nodiscard]] uint32_t block_crc_readback(uint64_t bi, int32_t block, einfo* error);
