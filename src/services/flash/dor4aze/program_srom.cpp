#include <algorithm>
#include <vector>

#include "services/flash/dor4aze/agents/images.h"
#include "services/flash/dor4aze/blank_map.h"
#include "services/flash/dor4aze/block_extent.h"
#include "services/flash/dor4aze/program.h"
#include "services/flash/dor4aze/sflash_guard.h"
#include "services/flash/dor4aze/srom_agent.h"

namespace {

// The program agents need 16 bytes of stack, the one with a map 24.
constexpr uint32_t kPartialRowStackBytes = 32;
constexpr uint8_t kErasedByte = 0xFF;

// What an agent's 32-bit registers get of a copy.
struct Rows {
  // Whether the last row, which is programmed whole, reaches `address`.
  bool reach(uint32_t address) const { return flash_address + uint64_t{count()} * row_bytes > address; }
  uint32_t count() const { return unitsCovering(bytes, row_bytes); }

  // The rows that the copy fills, and then the one that it fills only in part, if any.
  Rows whole() const { return {source, bytes - bytes % row_bytes, flash_address, row_bytes}; }
  Rows partial() const {
    const uint32_t filled = whole().bytes;
    return {source + filled, bytes - filled, flash_address + filled, row_bytes};
  }

  uint32_t source;
  uint32_t bytes;
  uint32_t flash_address;
  uint32_t row_bytes;
};

// An empty `map` is for the agent that takes none.
void programRows(Probe& probe, const dor4aze_arch_info& info, const SromAgent& agent, const Rows& rows,
                 std::span<const uint8_t> map) {
  const uint32_t parameters = agent.data + 4 * unitsCovering(map.size(), 4);
  dor4aze_write_srom_params(probe.ti(), info, parameters, nullptr, agent.data, probe.outcome().record());
  if (!map.empty()) probe.writeBytes(agent.data, map);
  agent.callAndCheck(probe, {{"r0", parameters}, {"r1", rows.flash_address}, {"r2", rows.source}, {"r3", rows.bytes}});
}

// Leaves erased what the host's map marks so, in as many runs as it takes to keep the map out of the host's buffer.
void programRowsNotBlank(Probe& probe, const dor4aze_arch_info& info, const BlankMap& pages, uint32_t block_address,
                         Rows rest) {
  static_assert(sizeof srom_program_map_agent <= SromAgent::kMostBytesWithMap);
  const SromAgent agent(srom_program_map_agent, host_get_agent_start_addr(probe.ti()));
  while (rest.bytes > 0 && !probe.failed()) {
    Rows run = rest;
    run.bytes = std::min<uint64_t>(rest.bytes, uint64_t{8} * agent.mapCapacity() * rest.row_bytes);
    BlankMap map = pages.regrouped(run.flash_address - block_address, run.count(), run.row_bytes);
    programRows(probe, info, agent, run, map.bytes());
    rest.source += run.bytes;
    rest.flash_address += run.bytes;
    rest.bytes -= run.bytes;
  }
}

// The ROM programs whole rows, and what lies in RAM behind the host's buffer is not the image. So the row goes from a
// copy in the agent's area, filled up with the erased value, which programming leaves as it is:
//
//   start                                 data               copy                    start + kAgentAreaBytes
//   | code | ... kPartialRowStackBytes <-- | parameter block | the row, then erased |
void programPartialRow(Probe& probe, const dor4aze_arch_info& info, const Rows& row) {
  SromAgent agent(srom_program_agent, host_get_agent_start_addr(probe.ti()));
  agent.data = alignParameters(uint64_t{agent.start} + agent.code.bytes + kPartialRowStackBytes + 31);
  const uint32_t copy = alignParameters(uint64_t{agent.data} + kSromParamBytes + 31);
  if (uint64_t{copy} + row.row_bytes > uint64_t{agent.start} + kAgentAreaBytes) {
    return probe.outcome().fail(EInfoId::kBadRequest,
                                "The flash program buffer ends within a row of %u bytes, which the agent's RAM cannot "
                                "hold",
                                row.row_bytes);
  }

  std::vector<uint8_t> contents(row.row_bytes, kErasedByte);
  probe.readBytes(row.source, std::span(contents).first(row.bytes));
  probe.writeBytes(copy, contents);
  programRows(probe, info, agent, {copy, row.row_bytes, row.flash_address, row.row_bytes}, {});
}

// When the host's agent area begins in the RAM that the ROM works in, the agents lie behind that RAM, and the host's
// buffer must keep clear of both.
bool clearsSystemRom(Probe& probe, uint64_t buf_start_addr, uint64_t buf_end_addr) {
  const auto wanted = static_cast<uint32_t>(host_get_agent_start_addr(probe.ti()));
  const uint32_t start = besideSystemRom(wanted);
  const uint64_t first = start - srom::kReservedRamBytes;
  const uint64_t end = uint64_t{start} + kAgentAreaBytes;
  if (start == wanted || buf_end_addr <= first || buf_start_addr >= end) return true;
  probe.outcome().fail(EInfoId::kBadRequest,
                       "The flash program buffer at 0x%x overlaps system reserved RAM area or the agent at 0x%x",
                       static_cast<uint32_t>(buf_start_addr), start);
  return false;
}

void programRowsFor(Probe& probe, uint64_t bi, int32_t block, uint32_t block_address, const dor4aze_arch_info& info,
                    const Rows& rows) {
  const Rows whole = rows.whole();
  const Rows partial = rows.partial();
  if (!sharesBlankMapsWithHost(info)) {
    if (whole.bytes > 0) {
      programRows(probe, info, SromAgent(srom_program_agent, host_get_agent_start_addr(probe.ti())), whole, {});
    }
    if (partial.bytes > 0) programPartialRow(probe, info, partial);
    return;
  }

  const uint32_t block_bytes = host_f2_block_size(bi, block);
  const uint32_t page_bytes = host_get_page_bytes(bi, block);
  const BlankMap pages = BlankMap::ofHost(bi, block, pagesIn(block_bytes, page_bytes), page_bytes, probe.outcome());
  if (probe.failed()) return;
  programRowsNotBlank(probe, info, pages, block_address, whole);
  const bool stays_erased = pages.regrouped(partial.flash_address - block_address, 1, partial.row_bytes).isBlank(0);
  if (partial.bytes > 0 && !stays_erased) programPartialRow(probe, info, partial);
}

}  // namespace

void dor4aze_srom_program(uint64_t bi, int32_t block, uint64_t buf_start_addr, uint64_t buf_end_addr,
                          uint64_t flash_start_addr, einfo* error) {
  Outcome outcome(error);
  Probe probe(host_get_ti(bi), outcome);
  const auto info = dor4aze_arch_info::load(bi, outcome);
  const uint64_t block_address = addressOfBlock(bi, block, outcome);
  if (outcome.failed()) return;
  if (info.row_bytes == 0) return outcome.fail(EInfoId::kBadRequest, "The row size of the flash bank is not set");
  if (!clearsSystemRom(probe, buf_start_addr, buf_end_addr)) return;

  const Rows rows = {static_cast<uint32_t>(buf_start_addr), static_cast<uint32_t>(buf_end_addr - buf_start_addr),
                     static_cast<uint32_t>(flash_start_addr), info.row_bytes};
  if (block_address >= srom::kSflash || rows.reach(srom::kSflash)) {
    if (!info.flags.write_sflash) return refuseSflash(flash_start_addr, outcome);
    dor4aze_sflash_program_row(probe.ti(), info, buf_start_addr, buf_end_addr, flash_start_addr, error);
  } else {
    programRowsFor(probe, bi, block, static_cast<uint32_t>(block_address), info, rows);
  }
}

void dor4aze_sflash_program_row(uint64_t ti, const dor4aze_arch_info& info, uint64_t buf_start_addr,
                                uint64_t buf_end_addr, uint64_t flash_start_addr, einfo* error) {
  Outcome outcome(error);
  if (static_cast<uint32_t>(buf_end_addr - buf_start_addr) != srom::kSflashRowBytes) {
    return outcome.fail(EInfoId::kBadRequest, "SFLASH can only be programmed a row at a time");
  }
  if (flash_start_addr % srom::kSflashRowBytes != 0) {
    return outcome.fail(EInfoId::kBadRequest, "The programming address is not aligned to the start of a row");
  }

  Probe probe(ti, outcome);
  const SromAgent agent(sflash_row_agent, host_get_agent_start_addr(ti));
  dor4aze_write_srom_params(ti, info, agent.data, nullptr, 0, outcome.record());
  agent.callAndCheck(probe, {{"r0", agent.data}, {"r1", flash_start_addr}, {"r2", buf_start_addr}});
}
