/*
 * Prepares the target for erasing and programming, and changes and puts back the Cortex-R's memory
 * protection around agents. The bank's record decides which unlocking sequence is sent, and the
 * host is told of the set-up only once that sequence has worked. The MPU functions work as a pair:
 * the set-up notes each old value in `MpuSettings` before overwriting it, and the restoring
 * function uses the `read` marks there to put back only what was really read.
 */
#include "services/flash/dor4aze/bank_setup.h"

#include <iterator>

#include "services/flash/dor4aze/arch_info.h"
#include "services/flash/dor4aze/hardware.h"
#include "services/flash/dor4aze/probe.h"

namespace {

// Errors are not looked at: a ROM that is still locked says so when it is called.
void enableSystemRomWrites(uint64_t ti) {
  for (const uint32_t address : srom::kWriteEnables) {
    // A new record for each address keeps a failure at one from carrying over to the next.
    einfo ignored{};
    host_target_write(ti, address, 32, host_target_read(ti, address, 32, &ignored) | srom::kWriteEnable, &ignored);
  }
}

void enableCodeFlash(Probe& probe, uint32_t base) {
  // The key has to be written before the control register, which is locked without it. `modify32`
  // takes the bits to clear first, then those to set.
  probe.write32(base + tcfcfg::kKey, tcfcfg::kUnlock);
  probe.modify32(base + tcfcfg::kControl, 0, tcfcfg::kWriteEnable);
}

void enableWorkFlash(Probe& probe, uint32_t base) {
  probe.write32(base + eefcfg::kKey, eefcfg::kUnlock);
  probe.modify32(base + eefcfg::kControl, 0, eefcfg::kWriteEnable);
}

void expectBit(Probe& probe, uint32_t address, uint32_t bit, bool set, const char* complaint) {
  if (((probe.read32(address) & bit) != 0) != set) probe.outcome().fail(EInfoId::kFailed, "%s", complaint);
}

// Next to a security engine the controller's sequencer issues the commands; without one the driver does.
void enableEepromFlash(Probe& probe, uint32_t base, bool shared) {
  using namespace eefcfg;
  enableWorkFlash(probe, base);
  // The bit is read back because a write that the controller ignores raises no error by itself.
  expectBit(probe, base + kControl, kWriteEnable, true, "Error setting EEFCFG_CR:WE");
  if (shared) {
    probe.modify32(base + kWriteControl, 0, kSequencerEnable);
    expectBit(probe, base + kWriteControl, kSequencerEnable, true, "Error setting EEFCFG_WCR:CSEN");
    probe.modify32(base + kSharedMode, kModeOffForWriting, 0);
  } else {
    probe.modify32(base + kWriteControl, kSequencerEnable, 0);
    expectBit(probe, base + kWriteControl, kSequencerEnable, false, "Error clearing EEFCFG_WCR:CSEN");
    probe.modify32(base + kMode, kModeOffForWriting, kModeOnForWriting);
  }
}

// RGNR selects the region that DRBAR, DRACR and DRSR stand for, so it must be written before any
// of them is read or changed.
void defineRegion(Probe& probe, const cortex_r::MpuRegion& region, uint64_t address, MpuSettings::Region* saved) {
  probe.writeRegister("rgnr", region.number);
  if (saved) {
    saved->base = probe.readRegister("drbar");
    saved->access = probe.readRegister("dracr");
    saved->size = probe.readRegister("drsr");
    // Marked before the first write, so that a region left half defined by a later failure is
    // still restored.
    saved->read = !probe.failed();
  }
  probe.writeRegister("drbar", address & region.base_mask);
  probe.writeRegister("dracr", region.access);
  probe.writeRegister("drsr", region.size);
}

}  // namespace

bool dor4aze_setup_bank(uint64_t bi, einfo* error) {
  Outcome outcome(error);
  Probe probe(host_get_ti(bi), outcome);
  const auto info = dor4aze_arch_info::load(bi, outcome);
  if (outcome.failed()) return false;
  // The order of these tests matters: work flash of the system-ROM variant has `flags.wflash` set
  // too, but it is unlocked through the ROM's registers and must not reach the branch for
  // `enableWorkFlash`.
  if (info.isSystemRom()) {
    enableSystemRomWrites(probe.ti());
  } else if (info.eeflash) {
    enableEepromFlash(probe, info.eefcfg_base, info.has_she);
  } else if (info.flags.wflash) {
    enableWorkFlash(probe, info.eefcfg_base);
  } else {
    enableCodeFlash(probe, info.tcfcfg_base);
  }
  if (outcome.failed()) return false;
  // Reached only without a failure, so after a failed set-up `ensureBankSetUp` tries again at the
  // next request.
  host_mark_bank_setup(bi);
  return true;
}

void ensureBankSetUp(uint64_t bi, einfo* error) {
  if (!host_is_bank_setup(bi)) static_cast<void>(dor4aze_setup_bank(bi, error));
}

void dor4aze_setup_mpu(uint64_t ti, MpuSettings* saved, einfo* error) {
  Outcome outcome(error);
  Probe probe(ti, outcome);
  const auto sctlr = static_cast<uint32_t>(probe.readRegister("sctlr"));
  if (probe.failed()) return;
  const uint64_t selected_region = probe.readRegister("rgnr");
  if (probe.failed()) return;
  // Nothing has been changed up to here. A failure above leaves `*saved` untouched, and
  // `dor4aze_restore_mpu` does nothing when its `read` is false.
  if (saved) *saved = {.read = true, .sctlr = sctlr, .selected_region = selected_region, .regions = {}};

  defineRegion(probe, cortex_r::kAllStronglyOrdered, 0, saved ? &saved->regions[0] : nullptr);
  defineRegion(probe, cortex_r::kAgentRamCached, host_get_agent_start_addr(ti), saved ? &saved->regions[1] : nullptr);
  probe.restoreRegister("rgnr", selected_region);
  if (probe.failed()) return;

  // Stale lines must be gone before the caches go on, or the processor could take them for the
  // contents of RAM. A failure of this step is not recorded.
  host_target_regwrite(ti, "invalidate_all_data_cache", 0, false, nullptr);
  probe.writeRegister("sctlr", sctlr | cortex_r::kMpuAndCachesOn);
}

void dor4aze_restore_sctlr(uint64_t ti, uint32_t value, einfo* error) {
  Outcome outcome(error);
  Probe(ti, outcome).restoreRegister("sctlr", value);
}

void dor4aze_restore_mpu(uint64_t ti, const MpuSettings& saved, einfo* error) {
  if (!saved.read) return;
  Outcome outcome(error);
  Probe probe(ti, outcome);
  // SCTLR goes first, so that a processor whose MPU was off has it off again before the regions
  // change.
  dor4aze_restore_sctlr(ti, static_cast<uint32_t>(saved.sctlr), error);
  const cortex_r::MpuRegion* defined[] = {&cortex_r::kAllStronglyOrdered, &cortex_r::kAgentRamCached};
  static_assert(std::size(defined) == std::size(MpuSettings{}.regions));
  for (size_t i = 0; i < std::size(defined); ++i) {
    const MpuSettings::Region& region = saved.regions[i];
    if (!region.read) continue;
    // `error` may already hold an earlier failure, so only a record of its own tells whether this
    // selection worked.
    einfo selecting{};
    host_target_regwrite(ti, "rgnr", defined[i]->number, false, &selecting);
    outcome.add(selecting);
    if (selecting.id != 0) continue;
    probe.restoreRegister("drbar", region.base);
    probe.restoreRegister("dracr", region.access);
    probe.restoreRegister("drsr", region.size);
  }
  // Last, because the loop above moves RGNR for each region.
  probe.restoreRegister("rgnr", saved.selected_region);
}
