#pragma once

#include <cstdint>

#include "services/flash/driver_api/einfo.h"

// Erased work flash of the system-ROM variant cannot be read, so the ROM is asked about it. For every other bank these
// operations are not supported, and the host reads the flash itself.

// Whether the whole block is erased; false after a failure.
[[nodiscard]] bool dor4aze_block_erased(uint64_t bi, int32_t block, einfo* error);
[[nodiscard]] bool dor4aze_srom_blank_check(uint64_t bi, int32_t block, einfo* error);

// Fills `map` with a bit for each page of the block, set when all of the page is erased, and clears the bits behind
// them. A failure leaves `map` as it was.
void dor4aze_blank_map(uint64_t bi, int32_t block, int32_t page_bytes, uint8_t* map, int32_t map_bytes, einfo* error);
void dor4aze_srom_blank_map(uint64_t bi, int32_t block, int32_t page_bytes, uint8_t* map, int32_t map_bytes,
                            einfo* error);
