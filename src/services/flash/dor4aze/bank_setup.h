#pragma once

#include <cstdint>

#include "services/flash/driver_api/einfo.h"

// Unlocks the bank's controller for erasing and programming and, when that worked, has the host remember it.
bool dor4aze_setup_bank(uint64_t bi, einfo* error);

// Sets the bank up unless the host remembers that it was. A failure goes to `error`; with none it stops nothing.
void ensureBankSetUp(uint64_t bi, einfo* error);

// Turns the Cortex-R's MPU and caches on, with all but the agent's RAM strongly ordered. `saved_sctlr`, when not null,
// receives what `dor4aze_restore_sctlr` is to put back.
void dor4aze_setup_mpu(uint64_t ti, uint32_t* saved_sctlr, einfo* error);

// Is sent also when `error` holds a failure, which then stays.
void dor4aze_restore_sctlr(uint64_t ti, uint32_t value, einfo* error);
