#pragma once

#include <cstdint>
#include <span>

#include "services/flash/driver_api/einfo.h"

// Whether the block holds `buffer`, and is erased exactly where the host's blank map says so. Data that differs gives
// false without an error. Only for the banks that have blank maps; the host verifies the others itself.
[[nodiscard]] bool dor4aze_verify(uint64_t bi, int32_t block, const uint8_t* buffer, int32_t count, einfo* error);
[[nodiscard]] bool dor4aze_verify_blank_map(uint64_t bi, int32_t block, std::span<const uint8_t> buffer, einfo* error);

// Reads these pages back and compares them with the same pages of `buffer`, which is the whole block.
[[nodiscard]] bool dor4aze_compare_pages(uint64_t bi, int32_t block, uint32_t first_page, uint32_t page_count,
                                         uint32_t page_bytes, const uint8_t* buffer, einfo* error);
