#include "services/flash/dor4aze/srom_agent.h"

#include <vector>

#include "services/flash/dor4aze/srom_status.h"

namespace {

constexpr uint32_t kThumbBit = 1;

}  // namespace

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
