/*
 * Moves a bank's record between the struct and the 32 words that the host stores, bit for bit, so
 * a field that moves changes what the host's words mean.
 */
#include "services/flash/dor4aze/arch_info.h"

#include <array>
#include <bit>
#include <cstddef>

#include "services/flash/driver_api/driver_api.h"

namespace {

using Words = std::array<uint32_t, 32>;

static_assert(offsetof(dor4aze_arch_info, bank_index) == 4 * 8);
static_assert(offsetof(dor4aze_arch_info, flags) == 4 * 9 + 3);
static_assert(offsetof(dor4aze_arch_info, row_bytes) == 4 * 12);

constexpr int32_t kFirstVersionWithBlankMaps = 4;
// Byte offset 48 of `row_bytes` makes it word 12, so detection fills 13 words.
constexpr int32_t kWordsFilledByDetection = offsetof(dor4aze_arch_info, row_bytes) / 4 + 1;

}  // namespace

dor4aze_arch_info dor4aze_arch_info::load(uint64_t bi) {
  Words words{};
  host_get_arch_info(bi, words.data(), words.size());
  return std::bit_cast<dor4aze_arch_info>(words);
}

dor4aze_arch_info dor4aze_arch_info::load(uint64_t bi, Outcome& outcome) {
  Words words{};
  // A short answer is reported, yet the record is still returned, with 0 in the words not
  // received, so callers look at `outcome` first.
  if (host_get_arch_info(bi, words.data(), words.size()) < kWordsFilledByDetection) {
    outcome.fail(EInfoId::kFailed, "The host gave no record of the flash bank");
  }
  return std::bit_cast<dor4aze_arch_info>(words);
}

void dor4aze_arch_info::store(uint64_t bi) const {
  const auto words = std::bit_cast<Words>(*this);
  host_set_arch_info(bi, words.data(), words.size());
}

bool sharesBlankMapsWithHost(const dor4aze_arch_info& info) {
  return host_svc_flash_version() >= kFirstVersionWithBlankMaps && hasBlankMaps(info);
}
