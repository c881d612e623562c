#pragma once

#include <cstdint>

#include "services/flash/driver_api/einfo.h"

// Unlocks the bank's controller for erasing and programming and, when that worked, has the host remember it.
[[nodiscard]] bool dor4aze_setup_bank(uint64_t bi, einfo* error);

// Sets the bank up unless the host remembers that it was. A failure goes to `error`. A host that asks for no record
// does not learn of a failure either, and its erase or program goes ahead: the set-up is then not checked.
void ensureBankSetUp(uint64_t bi, einfo* error);

// All that `dor4aze_setup_mpu` changes: SCTLR, which region RGNR selects, and the two regions that it defines.
struct MpuSettings {
  struct Region {
    bool read = false;
    uint64_t base = 0;
    uint64_t access = 0;
    uint64_t size = 0;
  };

  bool read = false;  // else nothing has changed
  uint64_t sctlr = 0;
  uint64_t selected_region = 0;
  Region regions[2];
};

// Turns the Cortex-R's MPU and caches on, with all but the agent's RAM strongly ordered. `saved`, when not null,
// receives what `dor4aze_restore_mpu` is to put back, also when the set-up fails half way.
void dor4aze_setup_mpu(uint64_t ti, MpuSettings* saved, einfo* error);

// Both are sent also when `error` holds a failure, which then stays. A region that cannot be selected is left alone,
// so that nothing is written into another.
void dor4aze_restore_mpu(uint64_t ti, const MpuSettings& saved, einfo* error);
void dor4aze_restore_sctlr(uint64_t ti, uint32_t value, einfo* error);
