#include "services/flash/gadr/gadr_mode.h"

#include <utility>

#include "shared/core/messages.h"

constinit int32_t gadrMode = GadrMode::k32Bit;

namespace {

struct ModeInfo {
  int32_t mode = 0;
  const char* name = nullptr;
  uint8_t encoding = 0;
  int address_bytes = 0;
  int segment_bytes = 0;
};

constexpr ModeInfo kModes[] = {
    {GadrMode::k16Bit, "16bit", 0x02, 2, 0},
    {GadrMode::k16BitSegmented, "16bit-16seg", 0x42, 2, 2},
    {GadrMode::k32Bit, "32bit", 0x04, 4, 0},
    {GadrMode::k64Bit, "64bit", 0x08, 8, 0},
};
constexpr ModeInfo kUnknownMode = {GadrMode::k32Bit, "unknown", 0x04, 4, 0};

template <typename Predicate>
const ModeInfo& findMode(const char* complaint, Predicate matches) {
  for (const ModeInfo& info : kModes) {
    if (matches(info)) return info;
  }
  gen_error("%s", complaint);
  return kUnknownMode;
}

}  // namespace

int32_t gadr_set_mode(int32_t mode) { return std::exchange(gadrMode, mode); }

const char* adr_name_from_mode(int32_t mode) {
  const auto matches = [&](const ModeInfo& info) { return info.mode == mode; };
  return findMode("[adr_name_from_mode]: unknown mode!", matches).name;
}

uint8_t gadr_encoding_from_mode(int32_t mode) {
  const auto matches = [&](const ModeInfo& info) { return info.mode == mode; };
  return findMode("[gadr_encoding_from_mode]: unknown mode!", matches).encoding;
}

int32_t gadr_mode_from_encoding(uint8_t encoding) {
  const auto matches = [&](const ModeInfo& info) { return info.encoding == encoding; };
  return findMode("[gadr_mode_from_encoding]: unknown mode!", matches).mode;
}

int32_t gadr_get_mode_for_adr_byte_size(int address_bytes, int segment_bytes) {
  const auto matches = [&](const ModeInfo& info) {
    return info.address_bytes == address_bytes && info.segment_bytes == segment_bytes;
  };
  return findMode("[gadr_get_mode_for_adr_byte_size]: bad adr parameters", matches).mode;
}
