#include "services/flash/dor4aze/ram_check.h"

#include "services/flash/driver_api/driver_api.h"
#include "shared/format/printf.h"

namespace {

constexpr uint32_t kLeastRamBytes = 2048;

}  // namespace

bool dor4aze_check_ram(uint64_t bi, char* text) {
  if (host_get_target_ram_bytes(host_get_ti(bi)) >= kLeastRamBytes) return true;
  gen_snprintf(text, kRamTextBytes, "Insufficient RAM to run the programming agent");
  return false;
}
