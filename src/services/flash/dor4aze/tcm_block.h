#pragma once

#include <cstdint>

#include "services/flash/dor4aze/arch_info.h"
#include "services/flash/dor4aze/hardware.h"
#include "services/flash/dor4aze/outcome.h"

// Where a block of TCM flash lies, and among which kind of sectors.
class TcmBlock {
 public:
  // Asks the host. A host that gives no address for the block fails `outcome`: nothing is to be sent then.
  TcmBlock(uint64_t bi, int32_t block, const dor4aze_arch_info& info, Outcome& outcome);

  uint64_t bankBase() const { return bank_base_; }

  // The address at which a place in the bank is written, which differs when the bank has a mirror.
  uint64_t writable(uint64_t address) const { return address + mirror_shift_; }
  uint64_t address() const { return writable(address_); }
  uint64_t window() const { return address() & tcm::kWindowMask; }

  // For code flash: a large sector, or else a small one of array B, or else of array A.
  bool isLarge() const { return large_; }
  bool isSmallOfB() const { return small_of_b_; }

  // Where the large sectors take their commands.
  tcm::CommandAddresses largeSectorCommands() const {
    return (two_arrays_ ? tcm::kCommands128 : tcm::kCommands64).from(bank_base_);
  }

 private:
  uint64_t bank_base_ = 0;
  uint64_t address_ = 0;
  uint64_t mirror_shift_ = 0;
  bool two_arrays_ = false;
  bool large_ = false;
  bool small_of_b_ = false;
};
