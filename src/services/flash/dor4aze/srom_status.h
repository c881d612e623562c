#pragma once

#include <cstdint>

#include "services/flash/dor4aze/hardware.h"
#include "services/flash/driver_api/einfo.h"

// The word with which the system ROM answers.
using srom_status = uint32_t;

inline bool succeeded(srom_status status) { return (status & srom::kOutcomeMask) == srom::kSuccess; }

// Reports a status that is no success, unless `error` is null or has failed already.
void dor4aze_srom_status_to_einfo(srom_status status, einfo* error);
