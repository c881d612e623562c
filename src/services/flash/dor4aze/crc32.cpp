#include "services/flash/dor4aze/crc32.h"

#include "shared/text/crc32.h"

const std::array<uint32_t, 256>& crc32_make_table() { return gen_crc32_table(); }

uint32_t crc32_update(uint32_t crc, const uint8_t* data, int32_t len) {
  return len > 0 ? gen_crc32_continue(data, static_cast<size_t>(len), crc) : crc;
}

uint32_t crc32(const uint8_t* data, int32_t len) { return ~crc32_update(kCrc32Preset, data, len); }

uint32_t crc32_fill(int32_t count, uint8_t value) {
  static struct {
    int32_t count = -1;
    uint8_t value = 0xFF;
    uint32_t result = 0;
  } last;

  if (count != last.count || value != last.value) {
    uint32_t crc = kCrc32Preset;
    for (int32_t i = 0; i < count; ++i) crc = crc32_update(crc, &value, 1);
    last = {count, value, ~crc};
  }
  return last.result;
}

bool crc32_self_test() {
  const auto& table = crc32_make_table();
  const uint8_t text[] = "test string\n";
  if (table[0] != 0 || table[12] != 0x09B64C2B || crc32(text, sizeof text - 1) != 0x3472F499) return false;

  // These only have to return.
  const uint8_t empty[] = "";
  static_cast<void>(crc32(empty, 0));
  static_cast<void>(crc32(empty, -1));
  static_cast<void>(crc32(nullptr, 0));
  return true;
}
