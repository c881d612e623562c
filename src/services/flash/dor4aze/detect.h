#pragma once

#include <cstdint>

// Looks for a device with a flash bank at `base`, and fills in the bank's record. A failure prints nothing and leaves
// the record and both selections as they were. `option`, which may be null, is what the user appended to the address.
[[nodiscard]] bool dor4aze_detect(uint32_t base, uint64_t bi, bool* algorithms_selected, bool* geometry_selected,
                                  const char* option);

// The same for the two banks of the system-ROM variant. It runs an agent.
[[nodiscard]] bool dor4aze_detect_srom(uint32_t base, uint64_t bi, bool* algorithms_selected, bool* geometry_selected,
                                       const char* option);
