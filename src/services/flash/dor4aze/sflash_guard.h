#pragma once

#include <cstdint>

#include "services/flash/dor4aze/outcome.h"

// Reports that the user has not allowed SFLASH to be changed.
void refuseSflash(uint64_t address, Outcome& outcome);
