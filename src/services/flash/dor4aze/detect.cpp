#include "services/flash/dor4aze/detect.h"

#include <algorithm>
#include <optional>
#include <string>

#include "services/flash/dor4aze/agents/images.h"
#include "services/flash/dor4aze/srom_agent.h"
#include "shared/core/allocation.h"
#include "shared/format/printf.h"

namespace {

constexpr int32_t kNoBank = -1;

struct TcmBank {
  uint32_t base;
  uint32_t mask;
  int32_t bank_index;
  bool wflash;
  bool crc_error_check;
  bool eeflash;
};

constexpr uint32_t kWithin8MiB = 0xFF800000;
constexpr uint32_t kExactly = 0xFFFFFFFF;

// clang-format off
constexpr TcmBank kTcmBanks[] = {
    // base      mask         index wflash crc    eeflash
    {0x00800000, kWithin8MiB, -1,   false, false, false},
    {0x01800000, kWithin8MiB, -1,   false, false, false},
    {0x04800000, kWithin8MiB, -1,   false, false, false},
    {0x05800000, kWithin8MiB, -1,   false, false, false},
    {0x01000000, kExactly,    -1,   false, false, false},
    {0x05000000, kExactly,     0,   false, false, false},
    {0x07000000, kExactly,     1,   false, false, false},
    {0x0E000000, kExactly,     0,   true,  true,  false},
    {0x0E010000, kExactly,     1,   true,  true,  false},
    {0x0E200000, kExactly,     0,   true,  false, false},
    {0x0E210000, kExactly,     1,   true,  false, false},
    {0xB0440000, kExactly,    -1,   false, true,  true},
    {0xB04C0000, kExactly,    -1,   false, false, true},
};
// clang-format on

bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
  return std::ranges::any_of(parts, [text](std::string_view part) { return text.find(part) != text.npos; });
}

constexpr std::string_view kYes[] = {"=1", "=yes", "=true"};
constexpr std::string_view kNo[] = {"=0", "=no", "=false"};

// Whether the user's option text, which may be null, sets the option `name` to `value` in one of its spellings. The
// spellings are case-sensitive.
bool setsOption(const char* option, std::string_view name, bool value) {
  if (!option) return false;
  const std::string_view text = option;
  return std::ranges::any_of(value ? kYes : kNo, [text, name](std::string_view spelling) {
    return text.find(std::string(name).append(spelling)) != text.npos;
  });
}

// The host's cpu string when it names an ARM core, else the empty text.
std::string armCpuString(uint64_t ti) {
  char text[256] = {};
  host_get_cpu_string(ti, text, sizeof text);
  return containsAny(text, {",maj00000018"}) ? text : "";
}

bool accept(uint64_t bi, const dor4aze_arch_info& info, bool* algorithms_selected, bool* geometry_selected) {
  info.store(bi);
  host_set_device_ports(bi, 0, 0);
  *geometry_selected = false;
  *algorithms_selected = true;
  return true;
}

// A system controller shows itself by answering to its key. It is locked again afterwards.
bool hasSystemController(Probe& probe) {
  uint32_t state = probe.read32(sysc::kProtectionKey);
  if (state == sysc::kReadsLocked) {
    probe.write32(sysc::kProtectionKey, sysc::kUnlock);
    state = probe.read32(sysc::kProtectionKey);
  }
  if (probe.failed() || state != sysc::kReadsUnlocked) return false;
  host_target_write(probe.ti(), sysc::kProtectionKey, 32, sysc::kLock, nullptr);
  return true;
}

// The controllers' registers lie at one of two places.
bool findControllers(uint64_t ti, dor4aze_arch_info& info) {
  for (const auto& [code, work] :
       {std::pair(tcfcfg::kBase, eefcfg::kBase), {tcfcfg::kSecondBase, eefcfg::kSecondBase}}) {
    Outcome attempt;
    info.fmidr = Probe(ti, attempt).read32(code + tcfcfg::kFmidr);
    info.tcfcfg_base = code;
    info.eefcfg_base = work;
    if (!attempt.failed()) return true;
  }
  return false;
}

std::optional<uint32_t> ipcStructOf(std::string_view cpu) {
  if (containsAny(cpu, {",min00000031", ",min00000043"})) return srom::kIpcStruct0;
  if (containsAny(cpu, {",min00000036", ",min00000044"})) return srom::kIpcStruct1;
  return std::nullopt;
}

bool hasRomTable(Probe& probe) {
  uint32_t address = srom::kRomTableIds;
  for (const uint32_t expected : srom::kRomTablePreamble) {
    if (probe.read32(address) != expected || probe.failed()) return false;
    address += sizeof expected;
  }
  return true;
}

// The silicon id above the family id; 0 after a failure.
uint32_t readSiliconId(Probe& probe, const dor4aze_arch_info& info) {
  const auto wanted = static_cast<uint32_t>(host_get_agent_start_addr(probe.ti()));
  SromAgent agent(silicon_id_agent, wanted);
  agent.at_given_start = true;

  dor4aze_write_srom_params(probe.ti(), info, agent.data, nullptr, 0, probe.outcome().record());
  const uint32_t id = agent.call(probe, {{"r0", agent.data}});
  if (probe.failed() || id == 0) return 0;

  if (agent.start != wanted) {
    const OwnedString warning(gen_asprintf("Warning: Address 0x%x overlaps system reserved RAM area\n", wanted));
    host_print_string(probe.ti(), kNoBank, warning.get(), /*error=*/true, /*verbose_only=*/false);
  }
  return id;
}

}  // namespace

bool dor4aze_detect(uint32_t base, uint64_t bi, bool* algorithms_selected, bool* geometry_selected,
                    const char* option) {
  if (base == srom::kCodeFlash || base == srom::kWorkFlash) {
    return dor4aze_detect_srom(base, bi, algorithms_selected, geometry_selected, option);
  }
  const auto bank =
      std::ranges::find_if(kTcmBanks, [base](const TcmBank& row) { return (base & row.mask) == row.base; });
  if (bank == std::end(kTcmBanks)) return false;

  Outcome outcome;
  Probe probe(host_get_ti(bi), outcome);
  const std::string cpu = armCpuString(probe.ti());
  if (!containsAny(cpu, {",min0000002d", ",min00000045", ",min00000040", ",min0000004b"})) return false;
  if (!hasSystemController(probe)) return false;
  const uint32_t sysidr = probe.read32(sysc::kSysidr);
  if (probe.failed()) return false;

  auto info = dor4aze_arch_info::load(bi);
  if (!findControllers(probe.ti(), info)) return false;
  info.sysidr = sysidr;
  info.bank_index = bank->bank_index;
  info.eeflash = bank->eeflash;
  info.crc_error_check = bank->crc_error_check;
  info.tvii_famid = info.tvii_silid = 0;
  info.ipc_struct = info.row_bytes = 0;
  info.flags.wflash = bank->wflash;
  info.flags.wflash_64 = true;
  info.flags.mirror = info.flags.dual_bank = info.flags.write_sflash = false;
  info.flags.write_sdr = setsOption(option, "&write_sdr", true);
  return accept(bi, info, algorithms_selected, geometry_selected);
}

bool dor4aze_detect_srom(uint32_t base, uint64_t bi, bool* algorithms_selected, bool* geometry_selected,
                         const char* option) {
  Outcome outcome;
  Probe probe(host_get_ti(bi), outcome);
  const std::string cpu = armCpuString(probe.ti());
  if (cpu.empty()) return false;

  auto info = dor4aze_arch_info::load(bi);
  const std::optional<uint32_t> ipc_struct = ipcStructOf(cpu);
  if (!ipc_struct || !hasRomTable(probe)) return false;
  info.ipc_struct = *ipc_struct;
  info.row_bytes = 0;
  const uint32_t control = probe.read32(srom::kFlashControl);
  const uint32_t id = probe.failed() ? 0 : readSiliconId(probe, info);
  if (id == 0) return false;

  const bool work_flash = base == srom::kWorkFlash;
  info.tvii_famid = id & 0xFFFF;
  info.tvii_silid = id >> 16;
  info.row_bytes = work_flash ? srom::kWorkRowBytes : srom::kCodeRowBytes;
  info.sysidr = info.fmidr = info.tcfcfg_base = info.eefcfg_base = 0;
  info.bank_index = 0;
  info.eeflash = info.crc_error_check = false;
  info.flags.wflash = work_flash;
  info.flags.wflash_64 = info.flags.mirror = false;
  info.flags.dual_bank = control & (work_flash ? srom::kDualBankWork : srom::kDualBankCode);
  info.flags.write_sflash = setsOption(option, "&write_sflash", true);
  info.flags.wflash_blank_skip = !setsOption(option, "&wflash_blank_skip", false);
  return accept(bi, info, algorithms_selected, geometry_selected);
}
