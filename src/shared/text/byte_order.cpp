#include "shared/text/byte_order.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "shared/core/messages.h"

static_assert(std::endian::native == std::endian::little);

bool gen_put_uint32(uint32_t value, void* out, bool big_endian) {
  if (!out) return false;
  if (big_endian) value = gen_bswap32(value);
  std::memcpy(out, &value, sizeof value);
  return true;
}

bool gen_get_uint32(const void* in, uint32_t* value, bool big_endian) {
  if (!in || !value) return false;
  std::memmove(value, in, sizeof *value);
  if (big_endian) *value = gen_bswap32(*value);
  return true;
}

bool gen_switch_endian(void* buffer, uint64_t size, uint64_t unit) {
  if (!buffer || unit == 0 || size % unit != 0) {
    gen_error("[gen_switch_endian] null buf or unit_size does not divide buf_size evenly");
    return false;
  }
  auto* bytes = static_cast<char*>(buffer);
  for (uint64_t at = 0; at < size; at += unit) std::reverse(bytes + at, bytes + at + unit);
  return true;
}
