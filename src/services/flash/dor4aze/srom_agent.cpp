#include "services/flash/dor4aze/system_rom.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kStackBytes = 256;
constexpr uint32_t kThumbBit = 1;

struct Failure {
  srom_status first;
  srom_status last;
  const char* text;
  int32_t id = EInfoId::kFailed;
};

constexpr Failure kFailures[] = {
    {0xF0000001, 0xF0000001, "Invalid protection state"},
    {0xF0000002, 0xF0000002, "Invalid eFuse address"},
    {0xF0000003, 0xF0000003, "Invalid flash page latch address"},
    {0xF0000004, 0xF0000004, "Unmapped flash address"},
    {0xF0000005, 0xF0000005, "Row is write protected", EInfoId::kWriteProtected},
    {0xF0000006, 0xF0000006, "IPC error"},
    {0xF0000007, 0xF0000007, "CM4 not ready for programming"},
    {0xF000000A, 0xF000000A, "Checksum error"},
    {0xF000000B, 0xF000000B, "IPC error"},
    {0xF000000F, 0xF000000F, "IPC parameter error"},
    {0xF0000021, 0xF0000021, "SFLASH procedure error"},
    {0xF0000090, 0xF0000092, "Suspend state error"},
    {0xF0000094, 0xF0000094, "API not available"},
    {srom::kNotErased, srom::kNotErased, "Row not erased"},
    {0, UINT32_MAX, "Unknown error"},
};

}  // namespace

void dor4aze_srom_status_to_einfo(srom_status status, einfo* error) {
  const srom_status code = status & srom::kCodeMask;
  const Failure& failure =
      *std::ranges::find_if(kFailures, [code](const Failure& row) { return row.first <= code && code <= row.last; });
  Outcome(error).fail(failure.id, "%s", failure.text);
}

void refuseSflash(uint64_t address, Outcome& outcome) {
  outcome.fail(EInfoId::kBadRequest,
               "SFLASH overwrite at address 0x%x disabled. To enable SFLASH\n"
               "programming, append \"&write_sflash=1\" to the flash base address.",
               static_cast<uint32_t>(address));
}

void dor4aze_write_srom_params(uint64_t ti, const dor4aze_arch_info& info, uint32_t address, uint32_t* written,
                               uint32_t argument, einfo* error) {
  const uint32_t words[] = {info.ipc_struct, info.row_bytes, argument};
  static_assert(sizeof words == kSromParamBytes);
  Outcome outcome(error);
  Probe(ti, outcome).writeWords(address, words);
  if (written) *written = kSromParamBytes;
}

SromAgent::SromAgent(AgentCode agent, uint64_t start_address)
    : code(agent),
      start(besideSystemRom(start_address)),
      data(alignParameters(uint64_t{start} + agent.bytes + kStackBytes)),
      at_given_start(start != static_cast<uint32_t>(start_address)) {}

uint32_t SromAgent::call(Probe& probe, std::initializer_list<agent_reg> arguments) const {
  const uint32_t finish = start + code.bytes - sizeof(uint16_t);
  std::vector<agent_reg> presets = arguments;
  presets.push_back({"sp", data - 4});
  presets.push_back({"lr", finish + kThumbBit});

  target_agent descriptor = code.descriptor();
  if (at_given_start) {
    descriptor.use_given_start = true;
    descriptor.start_addr = start;
    descriptor.finish_addr = finish;
  }
  run_agent(probe.ti(), code.code, &descriptor, code.instruction_bits, presets, "r1", probe.outcome().record());
  return static_cast<uint32_t>(probe.readRegister("r0"));
}

void SromAgent::callAndCheck(Probe& probe, std::initializer_list<agent_reg> arguments) const {
  const srom_status status = call(probe, arguments);
  if (!succeeded(status)) dor4aze_srom_status_to_einfo(status, probe.outcome().record());
}
