/*
 * Reads the host's map of a block and converts maps between unit sizes, counting flash as written
 * wherever the map is incomplete.
 */
#include "services/flash/dor4aze/blank_map.h"

#include "services/flash/driver_api/driver_api.h"

BlankMap BlankMap::ofHost(uint64_t bi, int32_t block, uint32_t pages, uint32_t page_bytes, Outcome& outcome) {
  BlankMap map(pages, page_bytes);
  // For 20 pages, 2 or 3 bytes are accepted; with 2, pages 16 to 19 count as written.
  const auto least = static_cast<int32_t>(pages / 8);
  const auto most = static_cast<int32_t>(map.bits_.size());
  int32_t got = 0;
  host_get_blank_map(bi, block, map.bits_.data(), most, &got);
  if (got != least && got != most) outcome.fail(EInfoId::kBadRequest, "Map bytes read %d not expected %d", got, least);
  if (got < most && most > 0) map.bits_.back() = 0;
  return map;
}

BlankMap BlankMap::regrouped(uint32_t offset, uint32_t units, uint32_t unit_bytes) const {
  BlankMap result(units, unit_bytes);
  // A map without units may have a unit size of 0, which must not be divided by.
  if (units_ == 0) return result;
  for (uint32_t unit = 0; unit < units; ++unit) {
    const uint64_t begin = offset + uint64_t{unit} * unit_bytes;
    // Rounded down, so a unit that is only partly overlapped must be blank as well.
    uint64_t covered = begin / unit_bytes_;
    while (covered * unit_bytes_ < begin + unit_bytes && isBlank(covered)) ++covered;
    if (covered * unit_bytes_ >= begin + unit_bytes) result.bits_[unit / 8] |= 1 << unit % 8;
  }
  return result;
}
