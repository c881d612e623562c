#include "services/flash/dor4aze/program.h"

#include "services/flash/dor4aze/agent_runner.h"
#include "services/flash/dor4aze/agents/images.h"
#include "services/flash/dor4aze/bank_setup.h"
#include "services/flash/dor4aze/tcm_block.h"

namespace {

constexpr uint32_t kErasedWord = 0xFFFFFFFF;

struct Copy {
  uint64_t source;
  uint32_t bytes;
  uint64_t flash_address;
};

struct ProgramLoop {
  AgentCode code;
  tcm::CommandAddresses commands;
  uint32_t controller;  // the loop adds the offset of its status register
};

ProgramLoop chooseLoop(const dor4aze_arch_info& info, const TcmBlock& block) {
  const bool wflash = info.flags.wflash;
  const uint32_t controller = info.eeflash || wflash ? info.eefcfg_base : info.tcfcfg_base;
  const tcm::CommandAddresses narrow = tcm::kCommands32.from(block.window());
  const tcm::CommandAddresses ignored = tcm::kCommands128.from(block.bankBase());

  if (info.flags.no_small_sectors) return {program_loop_sector, narrow, controller};
  if (info.eeflash && !info.has_she) return {program_loop_twice, narrow, controller};
  if (info.eeflash || (wflash && !info.flags.wflash_64)) return {program_loop_direct32, ignored, controller};
  if (wflash) return {program_loop_direct64, ignored, controller};
  if (!block.isLarge()) {
    const uint32_t to_array = block.isSmallOfB() ? tcfcfg::kStatusB - tcfcfg::kStatusA : 0;
    return {program_loop_retry, tcm::kCommands64.from(block.window()), controller + to_array};
  }
  if (!info.has_flash_b) return {program_loop_retry, block.largeSectorCommands(), controller};
  return {program_loop_interleaved, block.largeSectorCommands(), controller};
}

void checkAlignment(const Copy& copy, Outcome& outcome) {
  constexpr int kBits = 8 * tcm::kProgramBytes;
  if (copy.bytes % tcm::kProgramBytes != 0) {
    outcome.fail(EInfoId::kBadRequest, "The flash program buffer is not a multiple of %d bits", kBits);
  } else if (copy.flash_address % tcm::kProgramBytes != 0) {
    outcome.fail(EInfoId::kBadRequest, "The programming address is not aligned to %d bits", kBits);
  }
}

// Fails when the copy, written at `destination`, would change a word of the SDR. The target has 32-bit addresses.
void guardSdr(Probe& probe, const Copy& copy, uint64_t destination) {
  for (uint32_t word = tcm::kSdr; word < tcm::kSdr + tcm::kSdrBytes; word += tcm::kSdrStride) {
    const uint32_t offset = word - static_cast<uint32_t>(destination);
    if (offset >= copy.bytes || probe.read32(copy.source + offset) == kErasedWord) continue;
    return probe.outcome().fail(EInfoId::kBadRequest,
                                "SDR overwrite at address 0x%x disabled. Enabling the security\n"
                                "module can lock out debug and programming access. To enable SDR\n"
                                "programming, append \"&write_sdr=1\" to the flash base address.",
                                static_cast<uint32_t>(copy.flash_address + offset));
  }
}

void runLoop(Probe& probe, const ProgramLoop& loop, const Copy& copy, uint64_t destination) {
  const agent_reg presets[] = {
      {"R0", tcm::kProgram, false}, {"R1", copy.source},
      {"R2", loop.commands.first},  {"R3", loop.controller},
      {"R4", loop.commands.second}, {"R5", tcm::kUnlock1, false},
      {"R7", tcm::kUnlock2, false}, {"R8", copy.source + copy.bytes},
      {"R13", destination},
  };
  runAgent(probe, loop.code, presets, "r13");
}

void programTcm(Probe& probe, uint64_t bi, int32_t number, const dor4aze_arch_info& info, const Copy& copy) {
  checkAlignment(copy, probe.outcome());
  if (probe.failed()) return;

  const TcmBlock block(bi, number, info, probe.outcome());
  if (probe.failed()) return;
  const uint64_t destination = block.writable(copy.flash_address);
  if (info.flags.no_small_sectors && !info.flags.write_sdr) {
    guardSdr(probe, copy, destination);
    // A mirror is the same cells under another address.
    if (destination != copy.flash_address) guardSdr(probe, copy, copy.flash_address);
  }

  const bool needs_mpu = info.flags.wflash && !info.flags.wflash_64 && info.sysidr != sysc::kFirstSilicon;
  MpuSettings saved;
  if (needs_mpu) dor4aze_setup_mpu(probe.ti(), &saved, probe.outcome().record());
  runLoop(probe, chooseLoop(info, block), copy, destination);
  dor4aze_restore_mpu(probe.ti(), saved, probe.outcome().record());
}

}  // namespace

void dor4aze_copy_to_flash(uint64_t bi, int32_t block, uint64_t buf_start_addr, uint64_t buf_end_addr,
                           uint64_t flash_start_addr, einfo* error) {
  Outcome outcome(error);
  if (buf_end_addr < buf_start_addr) {
    return outcome.fail(EInfoId::kBadRequest, "The flash program buffer ends before it starts");
  }
  const uint64_t bytes = buf_end_addr - buf_start_addr;
  if (bytes > UINT32_MAX) return outcome.fail(EInfoId::kBadRequest, "The flash program buffer is larger than 4 GB");

  Probe probe(host_get_ti(bi), outcome);
  ensureBankSetUp(bi, error);
  if (outcome.failed() || bytes == 0) return;

  const auto info = dor4aze_arch_info::load(bi, outcome);
  if (outcome.failed()) return;
  if (info.isSystemRom()) return dor4aze_srom_program(bi, block, buf_start_addr, buf_end_addr, flash_start_addr, error);
  programTcm(probe, bi, block, info, {buf_start_addr, static_cast<uint32_t>(bytes), flash_start_addr});
}

void dor4aze_program_direct(uint64_t bi, int32_t /*block*/, const uint8_t* /*data*/, uint64_t /*start_addr*/,
                            int32_t /*count*/, einfo* error) {
  static_cast<void>(host_get_ti(bi));
  ensureBankSetUp(bi, error);
}
