#pragma once

#include <cstdint>

#include "services/flash/dor4aze/arch_info.h"
#include "services/flash/driver_api/einfo.h"

// Programs flash at `flash_start_addr`, in this block, from a buffer that the host has filled in target RAM. SDR and
// SFLASH are refused, whichever block is named, unless the user has allowed them.
void dor4aze_copy_to_flash(uint64_t bi, int32_t block, uint64_t buf_start_addr, uint64_t buf_end_addr,
                           uint64_t flash_start_addr, einfo* error);

// The same for a system-ROM bank that is set up. It programs whole rows.
void dor4aze_srom_program(uint64_t bi, int32_t block, uint64_t buf_start_addr, uint64_t buf_end_addr,
                          uint64_t flash_start_addr, einfo* error);

// Erases and programs exactly one row of SFLASH. Like every system-ROM agent, it uses no RAM beyond the agent's area
// and the host's buffer.
void dor4aze_sflash_program_row(uint64_t ti, const dor4aze_arch_info& info, uint64_t buf_start_addr,
                                uint64_t buf_end_addr, uint64_t flash_start_addr, einfo* error);

// Sets the bank up, and writes nothing.
void dor4aze_program_direct(uint64_t bi, int32_t block, const uint8_t* data, uint64_t start_addr, int32_t count,
                            einfo* error);
