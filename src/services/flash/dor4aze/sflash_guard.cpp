#include "services/flash/dor4aze/sflash_guard.h"

void refuseSflash(uint64_t address, Outcome& outcome) {
  outcome.fail(EInfoId::kBadRequest,
               "SFLASH overwrite at address 0x%x disabled. To enable SFLASH\n"
               "programming, append \"&write_sflash=1\" to the flash base address.",
               static_cast<uint32_t>(address));
}
