#include "services/flash/dor4aze/erase.h"

#include <optional>

#include "services/flash/dor4aze/agents/images.h"
#include "services/flash/dor4aze/bank_setup.h"
#include "services/flash/dor4aze/block_extent.h"
#include "services/flash/dor4aze/sflash_guard.h"
#include "services/flash/dor4aze/srom_agent.h"
#include "services/flash/dor4aze/tcm_block.h"
#include "shared/libcxxutil/event_loop/deadline.h"

namespace {

// Longer than any block takes to erase, for a host that sets no limit of its own.
constexpr int64_t kEraseLimitWithoutHostS = 60;

// The erase of one block of TCM flash, which the driver does itself, one access at a time.
class TcmErase {
 public:
  TcmErase(Probe& probe, uint64_t bi, int32_t number, const dor4aze_arch_info& info)
      : probe_(probe), bi_(bi), number_(number), info_(info), block_(bi, number, info, probe.outcome()) {}

  void run() {
    if (probe_.failed()) return;
    if (info_.flags.no_small_sectors) return eraseUniformSector();
    if (info_.eeflash && !info_.has_she) return eraseEepromSector();
    if (info_.eeflash || info_.flags.wflash) return eraseThroughSequencer();
    if (block_.isLarge()) return eraseLargeSector();
    eraseSmallSector();
  }

 private:
  void eraseUniformSector() {
    writeCommandCycle(tcm::kCommands32.from(block_.window()), block_.address());
    waitUntilDone(info_.tcfcfg_base + tcfcfg::kStatusA);
  }

  void eraseEepromSector() {
    writeCommandCycle(tcm::kCommands32.from(block_.bankBase() & tcm::kWindowMask), block_.address());
    waitUntilDone(info_.eefcfg_base + eefcfg::kStatus);
  }

  void eraseThroughSequencer() {
    const std::optional<uint32_t> selector = eraseSelector();
    if (!selector) {
      return probe_.outcome().fail(EInfoId::kBadRequest,
                                   "Block %d lies beyond the blocks that the erase register can select", number_);
    }
    probe_.write32(info_.eefcfg_base + eefcfg::kEraseRequest, eefcfg::kEraseOpcode | *selector);
    waitUntilDone(info_.eefcfg_base + eefcfg::kStatus);
  }

  // The block's field of the erase register: one bit of it on first silicon, the block's number elsewhere. None for
  // a block that the field cannot hold, which would otherwise select another block.
  std::optional<uint32_t> eraseSelector() const {
    const bool one_hot = info_.sysidr == sysc::kFirstSilicon;
    const int64_t blocks = one_hot ? eefcfg::kEraseBlockBits : int64_t{1} << eefcfg::kEraseBlockBits;
    if (number_ < 0 || number_ >= blocks) return std::nullopt;
    const auto number = static_cast<uint32_t>(number_);
    return (one_hot ? 1u << number : number) << eefcfg::kEraseBlockShift;
  }

  void eraseLargeSector() {
    const tcm::CommandAddresses commands = block_.largeSectorCommands();
    for (const uint32_t word : {0u, tcm::kUpperWord}) {
      const uint64_t sector = block_.address() + tcm::kLargeSectorEraseOffset + word;
      writeCommandCycle(commands, sector);
      if (info_.has_flash_b) writeCommandCycle(commands.from(tcm::kArrayB), sector + tcm::kArrayB);
      waitUntilDone(info_.tcfcfg_base + tcfcfg::kStatusA);
      if (info_.has_flash_b) waitUntilDone(info_.tcfcfg_base + tcfcfg::kStatusB);
    }
  }

  void eraseSmallSector() {
    for (const uint32_t word : {0u, tcm::kUpperWord}) {
      writeCommandCycle(tcm::kCommands64.from(block_.window()), block_.address() + word);
      waitUntilDone(info_.tcfcfg_base + (block_.isSmallOfB() ? tcfcfg::kStatusB : tcfcfg::kStatusA));
    }
  }

  void writeCommandCycle(tcm::CommandAddresses commands, uint64_t sector) {
    probe_.write32(commands.first, tcm::kUnlock1);
    probe_.write32(commands.second, tcm::kUnlock2);
    probe_.write32(commands.first, tcm::kEraseSetup);
    probe_.write32(commands.first, tcm::kUnlock1);
    probe_.write32(commands.second, tcm::kUnlock2);
    probe_.write32(sector, tcm::kEraseSector);
  }

  // All waits of one erase share the host's time limit and a second more, or the driver's own limit when the host
  // gives none (0, or no such call). The host's limit is unsigned, and may be as long as 2^32 seconds with the
  // second. It is measured on a clock that setting the time of day does not move.
  void waitUntilDone(uint32_t status_register) {
    if (probe_.failed()) return;
    if (!deadline_) {
      const uint32_t host_limit_s = host_get_block_erase_timeout_s(bi_);
      const int64_t limit_s = host_limit_s == 0 ? kEraseLimitWithoutHostS : int64_t{host_limit_s} + 1;
      deadline_.emplace(limit_s * 1000);
    }
    while (!probe_.failed() && !(probe_.read32(status_register) & tcm::kDone)) {
      if (deadline_->hasPassed()) probe_.outcome().fail(EInfoId::kFailed, "Timeout erasing block %d", number_);
    }
  }

  Probe& probe_;
  const uint64_t bi_;
  const int32_t number_;
  const dor4aze_arch_info& info_;
  const TcmBlock block_;
  std::optional<Deadline> deadline_;
};

}  // namespace

void dor4aze_erase_block(uint64_t bi, int32_t block, einfo* error) {
  Outcome outcome(error);
  Probe probe(host_get_ti(bi), outcome);
  ensureBankSetUp(bi, error);
  if (outcome.failed()) return;

  const auto info = dor4aze_arch_info::load(bi, outcome);
  if (outcome.failed()) return;
  if (info.isSystemRom()) return dor4aze_srom_erase_block(bi, block, error);
  TcmErase(probe, bi, block, info).run();
}

void dor4aze_srom_erase_block(uint64_t bi, int32_t block, einfo* error) {
  Outcome outcome(error);
  Probe probe(host_get_ti(bi), outcome);
  const auto info = dor4aze_arch_info::load(bi, outcome);
  const uint64_t address = addressOfBlock(bi, block, outcome);
  if (outcome.failed()) return;
  if (address >= srom::kSflash) {
    if (!info.flags.write_sflash) refuseSflash(address, outcome);
    return;
  }

  const SromAgent agent(srom_erase_agent, host_get_agent_start_addr(probe.ti()));
  dor4aze_write_srom_params(probe.ti(), info, agent.data, nullptr, 0, outcome.record());
  agent.callAndCheck(probe, {{"r0", agent.data}, {"r1", address}});
}
