#include "services/flash/dor4aze/tcm_block.h"

#include "services/flash/dor4aze/block_extent.h"
#include "services/flash/driver_api/driver_api.h"

TcmBlock::TcmBlock(uint64_t bi, int32_t block, const dor4aze_arch_info& info, Outcome& outcome)
    : bank_base_(host_get_base_address(dor4aze_bank_of_block(bi, block))),
      address_(addressOfBlock(bi, block, outcome)),
      mirror_shift_(info.flags.mirror ? info.mirror - bank_base_ : 0),
      two_arrays_(info.has_flash_b) {
  const uint32_t offset = host_f2_block_offset(bi, block);
  const uint32_t small_a = info.small_a_off;
  const uint32_t small_b = info.small_b_off;
  large_ = !info.eeflash && !info.flags.wflash && offset < small_a && (offset < small_b || !two_arrays_);
  small_of_b_ = !large_ && ((small_a < small_b && offset >= small_b) || (small_b < small_a && offset < small_a));
}
