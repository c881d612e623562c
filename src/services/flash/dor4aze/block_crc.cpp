/*
 * Computes a block's CRC-32, on the target where possible and otherwise from data read through the
 * host. `dor4aze_block_crc` is the entry: it tries the target first and, on a failure, finds out
 * whether the block is merely erased or holds a word that cannot be read. The agent needs its code
 * and a lookup table in RAM, and any doubt about room, address range or breakpoints leads to
 * reading back instead. Both ways invert the running value once, at the end.
 */
#include "services/flash/dor4aze/block_crc.h"

#include <algorithm>
#include <vector>

#include "services/flash/dor4aze/arch_info.h"
#include "services/flash/dor4aze/blank_check.h"
#include "services/flash/dor4aze/block_extent.h"
#include "services/flash/dor4aze/crc32.h"
#include "services/flash/dor4aze/crc_agent.h"
#include "services/flash/dor4aze/read_in_pieces.h"

namespace {

constexpr uint32_t kReadBackBytes = 8192;

// Up to this size, reading a block is no slower than downloading the table and the agent.
constexpr uint32_t kLargestBlockToReadBack = 2048;

constexpr uint32_t kTableBytes = 256 * sizeof(uint32_t);
constexpr uint8_t kErasedByte = 0xFF;

// 0x1001 becomes 0x1004, while 0x1004 stays.
uint64_t alignToWord(uint64_t address) { return (address + 3) & ~uint64_t{3}; }

bool hasRamFor(uint64_t ti, AgentCode agent) {
  return host_get_target_ram_bytes(ti) >= alignToWord(agent.bytes) + kTableBytes;
}

// Tries out a breakpoint where the agent will start and removes it again, since the agent can only
// be stopped by one.
bool takesBreakpoint(uint64_t ti, uint64_t address, AgentCode agent) {
  Outcome attempt;
  const uint32_t breakpoint = Probe(ti, attempt).setBreakpoint(address, agent.instruction_bits);
  // The number that comes with a failure could be that of one of the user's breakpoints.
  if (attempt.failed()) return false;
  host_target_clear_bp(ti, breakpoint);
  return true;
}

// Replaces the error by that of the first word that cannot be read, which tells the user more.
void explainUnreadableBlock(uint64_t ti, uint64_t bi, int32_t block, einfo& error) {
  const uint64_t address = host_f2_block_address(bi, block);
  const uint32_t words = host_f2_block_size(bi, block) / 4;
  Outcome reading;
  Probe probe(ti, reading);
  // Stops at the first word that fails. When all can be read, the caller's error stays as it was.
  for (uint64_t word = 0; word < words && !reading.failed(); ++word) probe.read32(address + 4 * word);
  if (!reading.failed()) return;

  error = {};
  Outcome(&error).fail(reading.record()->id,
                       "%s\nThis is possibly due to corrupted data in flash.\n"
                       "Try an erase-only operation on the affected area.",
                       reading.record()->str);
}

}  // namespace

uint32_t dor4aze_block_crc(uint64_t bi, int32_t block, einfo* error) {
  const uint64_t ti = host_get_ti(bi);
  Outcome outcome(error);
  const auto info = dor4aze_arch_info::load(dor4aze_bank_of_block(bi, block), outcome);
  // Here 0 stands for a bank that is not verified by CRC, not for a computed value.
  if (outcome.failed() || sharesBlankMapsWithHost(info)) return 0;

  const uint32_t crc = block_crc_on_target(bi, block, outcome.record());
  if (!outcome.failed()) return crc;

  const bool may_be_erased = dor4aze_srom_work_flash(info);
  // The check gets no error record, so its own failure cannot replace the first one. If the block
  // is erased, that first failure is wiped and the CRC is computed as if each byte were 0xFF.
  if (may_be_erased && dor4aze_srom_blank_check(bi, block, nullptr)) {
    *outcome.record() = {};
    return crc32_fill(host_f2_block_size(bi, block), kErasedByte);
  }
  // System-ROM work flash always qualifies; other EEPROM or work flash does so only when its
  // record asks for the search. Otherwise the first error stands.
  const bool may_be_corrupt = may_be_erased || ((info.eeflash || info.flags.wflash) && info.crc_error_check);
  if (!may_be_corrupt) return crc;
  if (error) explainUnreadableBlock(ti, bi, block, *error);
  return 0;
}

uint32_t block_crc_on_target(uint64_t bi, int32_t block, einfo* error) {
  Outcome outcome(error);
  Probe probe(host_get_ti(bi), outcome);
  const std::optional<CrcAgent> agent = CrcAgent::forTarget(probe.ti(), bi);
  const uint32_t bytes = sizeOfBlock(bi, block, outcome);
  if (outcome.failed()) return 0;
  if (!agent || !hasRamFor(probe.ti(), agent->code()) || bytes <= kLargestBlockToReadBack) {
    return block_crc_readback(bi, block, error);
  }
  const uint64_t address = addressOfBlock(bi, block, outcome);
  const uint64_t start = host_get_agent_start_addr(probe.ti());
  if (!agent->canRead(address, bytes) || !takesBreakpoint(probe.ti(), start, agent->code())) {
    return block_crc_readback(bi, block, error);
  }

  // The table reaches past the RAM that the host leaves to the driver, where the host may keep data of its own. That
  // is put back afterwards, and without it the block is read back.
  const uint64_t table = alignToWord(start + agent->code().bytes);
  const uint64_t beyond = start + kAgentAreaBytes;
  // If `start` is word-aligned and the agent has 100 bytes, the table ends at `start` + 1124,
  // which is 356 bytes beyond the area of 768. The table alone is larger than that area, so there
  // is always something to keep.
  std::vector<uint8_t> kept(std::max<uint64_t>(table + kTableBytes, beyond) - beyond);
  Outcome keeping;
  Probe(probe.ti(), keeping).readBytes(beyond, kept);
  if (keeping.failed()) return block_crc_readback(bi, block, error);

  probe.writeWords(table, crc32_make_table());
  const uint32_t crc = agent->run(probe, {table, address, bytes});
  // The agent is done with the table by now. A separate record lets the host's data be written
  // back even when the run failed, and a failure to do so still makes the CRC invalid.
  einfo restoring{};
  host_target_writearray8(probe.ti(), beyond, kept.data(), static_cast<int32_t>(kept.size()), false, true, &restoring);
  outcome.add(restoring);
  return outcome.failed() ? 0 : ~crc;
}

uint32_t block_crc_readback(uint64_t bi, int32_t block, einfo* error) {
  Outcome outcome(error);
  Probe probe(host_get_ti(bi), outcome);
  const uint64_t bytes = sizeOfBlock(bi, block, outcome);

  // Carried from piece to piece without the final inversion, which would spoil the next update.
  uint32_t crc = kCrc32Preset;
  uint8_t storage[kReadBackBytes] = {};
  const bool read = readInPieces(
      probe, [&] { return addressOfBlock(bi, block, outcome); }, bytes, storage,
      [&crc](uint64_t, std::span<const uint8_t> piece) {
        crc = crc32_update(crc, piece.data(), static_cast<int32_t>(piece.size()));
        return true;
      });
  return read ? ~crc : crc;
}
