#include "services/flash/dor4aze/verify.h"

#include <algorithm>

#include "services/flash/dor4aze/arch_info.h"
#include "services/flash/dor4aze/blank_check.h"
#include "services/flash/dor4aze/blank_map.h"
#include "services/flash/dor4aze/block_extent.h"
#include "services/flash/dor4aze/probe.h"
#include "services/flash/dor4aze/read_in_pieces.h"

namespace {

constexpr uint32_t kReadBackBytes = 2048;

// An error names all eight pages of the map's byte.
void compareMaps(const BlankMap& found, const BlankMap& wanted, uint32_t address, uint32_t page_bytes,
                 Outcome& outcome) {
  for (uint32_t page = 0; page < wanted.units(); ++page) {
    if (found.isBlank(page) == wanted.isBlank(page)) continue;
    const uint32_t first = address + page / 8 * 8 * page_bytes;
    return outcome.fail(EInfoId::kFailed, "Page blank status incorrect for address 0x%08x-0x%08x", first,
                        first + 8 * page_bytes - 1);
  }
}

bool compareWrittenPages(uint64_t bi, int32_t block, const BlankMap& map, uint32_t page_bytes, const uint8_t* buffer,
                         einfo* error) {
  for (uint32_t first = 0, end = 0; first < map.units(); first = end + 1) {
    for (end = first; end < map.units() && !map.isBlank(end);) ++end;
    if (end > first && !dor4aze_compare_pages(bi, block, first, end - first, page_bytes, buffer, error)) return false;
  }
  return true;
}

}  // namespace

bool dor4aze_verify(uint64_t bi, int32_t block, const uint8_t* buffer, int32_t count, einfo* error) {
  Outcome outcome(error);
  const auto info = dor4aze_arch_info::load(bi, outcome);
  if (outcome.failed()) return false;
  if (sharesBlankMapsWithHost(info)) {
    return dor4aze_verify_blank_map(bi, block, {buffer, static_cast<size_t>(std::max(count, 0))}, error);
  }
  outcome.fail(EInfoId::kUnimplemented, "Driver function verify not supported");
  return false;
}

bool dor4aze_verify_blank_map(uint64_t bi, int32_t block, std::span<const uint8_t> buffer, einfo* error) {
  Outcome outcome(error);
  const uint32_t block_bytes = sizeOfBlock(bi, block, outcome);
  if (buffer.size() < block_bytes) {
    outcome.fail(EInfoId::kBadRequest, "The verify buffer of %zu bytes is shorter than block %d of %u bytes",
                 buffer.size(), block, block_bytes);
    return false;
  }
  const uint16_t page_bytes = host_get_page_bytes(bi, block);
  const auto address = static_cast<uint32_t>(addressOfBlock(bi, block, outcome));
  const uint32_t pages = pagesIn(block_bytes, page_bytes);

  BlankMap found(pages, page_bytes);
  dor4aze_srom_blank_map(bi, block, page_bytes, found.bytes().data(), found.bytes().size(), outcome.record());
  if (outcome.failed()) return false;
  const BlankMap wanted = BlankMap::ofHost(bi, block, pages, page_bytes, outcome);
  compareMaps(found, wanted, address, page_bytes, outcome);
  if (outcome.failed() || !compareWrittenPages(bi, block, wanted, page_bytes, buffer.data(), error)) return false;

  // Bytes behind the last whole page have no bit, and so count as written.
  const uint32_t mapped = pages * page_bytes;
  return mapped == block_bytes ||
         dor4aze_compare_pages(bi, block, mapped, block_bytes - mapped, 1, buffer.data(), error);
}

bool dor4aze_compare_pages(uint64_t bi, int32_t block, uint32_t first_page, uint32_t page_count, uint32_t page_bytes,
                           const uint8_t* buffer, einfo* error) {
  Outcome outcome(error);
  Probe probe(host_get_ti(bi), outcome);
  const uint64_t address = addressOfBlock(bi, block, outcome);
  const uint32_t start = first_page * page_bytes;
  const uint32_t end = (first_page + page_count) * page_bytes;

  uint8_t storage[kReadBackBytes] = {};
  return readInPieces(probe, address + start, end > start ? end - start : 0, storage,
                      [wanted = buffer + start](uint64_t offset, std::span<const uint8_t> piece) {
                        return std::ranges::equal(piece, std::span(wanted + offset, piece.size()));
                      });
}
