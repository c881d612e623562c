/*
 * Finds out which parts of a block are erased by running agents that call the system ROM. The
 * plain check yields one answer for the block, while the map is made word by word and then
 * regrouped into the pages that the caller asked for. The two general functions choose by the
 * bank's record and refuse banks of other kinds. In both ROM paths the parameters must be in the
 * agent's data area before the agent is called.
 */
#include "services/flash/dor4aze/blank_check.h"

#include <algorithm>

#include "services/flash/dor4aze/agents/images.h"
#include "services/flash/dor4aze/blank_map.h"
#include "services/flash/dor4aze/block_extent.h"
#include "services/flash/dor4aze/srom_agent.h"
#include "services/flash/dor4aze/srom_status.h"

namespace {

constexpr uint32_t kWordBytes = 4;

// Takes as many runs as keep the agent's map out of the host's buffer.
BlankMap mapWords(Probe& probe, const dor4aze_arch_info& info, uint64_t address, uint32_t words) {
  static_assert(sizeof srom_blank_map_agent <= SromAgent::kMostBytesWithMap);
  const SromAgent agent(srom_blank_map_agent, host_get_agent_start_addr(probe.ti()));
  const uint32_t map_address = agent.data + kSromParamBytes;
  dor4aze_write_srom_params(probe.ti(), info, agent.data, nullptr, 0, probe.outcome().record());

  // Starts with every word counted as written, so words not reached after a failure do not pass
  // for erased.
  BlankMap map(words, kWordBytes);
  for (uint32_t first = 0, count = 0; first < words && !probe.failed(); first += count) {
    // One map byte holds 8 words. With a capacity of 64 bytes, a run would cover 512 words, or
    // 2048 bytes of flash, and the next would fill the map from byte 64. Every run but the last
    // takes a multiple of 8 words, which keeps `first / 8` exact.
    count = std::min(words - first, 8 * agent.mapCapacity());
    agent.callAndCheck(probe, {{"r0", agent.data},
                               {"r1", address + uint64_t{kWordBytes} * first},
                               {"r2", map_address},
                               {"r3", count, false}});
    probe.readBytes(map_address, map.bytes().subspan(first / 8, BlankMap::bytesFor(count)));
  }
  return map;
}

}  // namespace

bool dor4aze_block_erased(uint64_t bi, int32_t block, einfo* error) {
  Outcome outcome(error);
  const auto info = dor4aze_arch_info::load(bi, outcome);
  if (outcome.failed()) return false;
  if (dor4aze_srom_work_flash(info)) return dor4aze_srom_blank_check(bi, block, error);
  outcome.fail(EInfoId::kUnimplemented, "Unimplemented driver function block erased");
  return false;
}

bool dor4aze_srom_blank_check(uint64_t bi, int32_t block, einfo* error) {
  Outcome outcome(error);
  Probe probe(host_get_ti(bi), outcome);
  const auto info = dor4aze_arch_info::load(bi, outcome);
  const uint64_t address = addressOfBlock(bi, block, outcome);
  const uint32_t words = sizeOfBlock(bi, block, outcome) / kWordBytes;

  const SromAgent agent(srom_blank_check_agent, host_get_agent_start_addr(probe.ti()));
  dor4aze_write_srom_params(probe.ti(), info, agent.data, nullptr, 0, outcome.record());
  const srom_status status = agent.call(probe, {{"r0", agent.data}, {"r1", address}, {"r2", words}});
  if (outcome.failed()) return false;
  if (succeeded(status)) return true;
  // A block that is not erased is an ordinary answer, so false comes back without an error. Any
  // other code is turned into one.
  if ((status & srom::kCodeMask) != srom::kNotErased) dor4aze_srom_status_to_einfo(status, error);
  return false;
}

void dor4aze_blank_map(uint64_t bi, int32_t block, int32_t page_bytes, uint8_t* map, int32_t map_bytes, einfo* error) {
  Outcome outcome(error);
  const auto info = dor4aze_arch_info::load(bi, outcome);
  if (outcome.failed()) return;
  if (hasBlankMaps(info)) return dor4aze_srom_blank_map(bi, block, page_bytes, map, map_bytes, error);
  outcome.fail(EInfoId::kUnimplemented, "Driver function blank map not supported");
}

void dor4aze_srom_blank_map(uint64_t bi, int32_t block, int32_t page_bytes, uint8_t* map, int32_t map_bytes,
                            einfo* error) {
  Outcome outcome(error);
  Probe probe(host_get_ti(bi), outcome);
  const auto info = dor4aze_arch_info::load(bi, outcome);
  const uint64_t address = addressOfBlock(bi, block, outcome);
  const uint32_t block_bytes = sizeOfBlock(bi, block, outcome);
  if (page_bytes <= 0) return outcome.fail(EInfoId::kBadRequest, "Blank map for block %d page bytes not set", block);
  // Rounded down: a block of 100 bytes with pages of 32 has 3 pages, and its last 4 bytes are not
  // mapped.
  const uint32_t pages = pagesIn(block_bytes, page_bytes);
  // Compared as signed 64-bit numbers, so that a negative `map_bytes` is refused instead of
  // turning into a huge unsigned size.
  if (map_bytes < int64_t{BlankMap::bytesFor(pages)}) {
    return outcome.fail(EInfoId::kBadRequest, "Could not fit %d words in blank map for block %d", pages, block);
  }

  // Rounded up, so that a page ending inside a word has that word checked too: 3 pages of 6 bytes
  // are 18 bytes, or 5 words.
  const BlankMap words = mapWords(probe, info, address, unitsCovering(pages * page_bytes, kWordBytes));
  if (outcome.failed()) return;
  // With 32-byte pages, bit 1 of the result is set only when words 8 to 15 are all erased.
  BlankMap result = words.regrouped(0, pages, page_bytes);
  // `map` is first touched here, after every check, and the bytes behind the result are cleared.
  std::fill(std::ranges::copy(result.bytes(), map).out, map + map_bytes, 0);
}
