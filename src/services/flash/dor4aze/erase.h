#pragma once

#include <cstdint>

#include "services/flash/driver_api/einfo.h"

// Erases one block, and returns when that has finished or failed. `error` may be null, here and in every worker.
// TCM flash is waited for as long as the host's erase time-out and a second more, or a minute when the host gives
// none. A work-flash block that the controller's erase register cannot select is refused.
void dor4aze_erase_block(uint64_t bi, int32_t block, einfo* error);

// The same for a system-ROM bank that is set up. SFLASH is never erased: each row is, as it is programmed.
void dor4aze_srom_erase_block(uint64_t bi, int32_t block, einfo* error);
