#include "services/flash/gadr/gadr.h"

#include "services/flash/gadr/gadr_bits.h"
#include "shared/core/messages.h"

using namespace gadr_bits;

namespace {

bool fitsMode(gadr address) {
  if (gadr_mode_is_64bit() || gadr_to_u64(address) == UINT64_MAX) return true;
  if (address.hi != 0) return false;
  return !gadr_mode_is_16bit() || segmentOf(address) == 0 || address.lo == UINT32_MAX;
}

const char* misfitWarning() {
  if (gadr_mode_is_16bit()) return "gadr: invalid 16bit address format";
  if (gadr_mode_is_16bit_16seg()) return "gadr: invalid 16bit_16seg address format";
  return "gadr: invalid 32bit address format";
}

// `lo` alone, unless the mode is 64-bit.
uint64_t usedHalves(gadr address) { return gadr_mode_is_64bit() ? gadr_to_u64(address) : address.lo; }

void reportUnimplementedOrder() {
  if (gadr_mode_is_16bit()) gen_error("gadr: unimplemented 16bit case");
}

}  // namespace

void gadr_sign_extend(gadr* address) {
  if (gadr_mode_is_64bit() && address->hi == 0) *address = gadr_from_u64(static_cast<int32_t>(address->lo));
}

bool gadr_is_zero(gadr address) {
  return address.hi == 0 && (gadr_mode_is_16bit_16seg() ? offsetOf(address) : address.lo) == 0;
}
bool gadr_is_nonzero(gadr address) { return !gadr_is_zero(address); }
bool gadr_is_invalid(gadr address) { return offsetOf(address) == offsetMask(); }
bool gadr_is_valid(gadr address) { return !gadr_is_invalid(address); }
bool gadr_is_zero_or_invalid(gadr address) { return usedHalves(address) == 0 || gadr_is_invalid(address); }
bool gadr_is_nonzero_valid(gadr address) { return offsetOf(address) != 0 && gadr_is_valid(address); }

bool gadr_validate(gadr* address, bool warn) {
  if (fitsMode(*address)) return true;
  if (warn) gen_warning("%s", misfitWarning());
  address->hi = 0;
  return false;
}

int gadr_compare_u64(gadr a, uint64_t value) {
  const uint64_t own = significantPart(a);
  return (own > value) - (own < value);
}
int gadr_compare(gadr a, gadr b) { return gadr_compare_u64(a, significantPart(b)); }
int gadr_compare_u32(gadr a, uint32_t value) { return gadr_compare_u64(a, value); }
bool gadr_less(gadr a, gadr b) { return gadr_compare(a, b) < 0; }
bool gadr_less_equal(gadr a, gadr b) { return gadr_compare(a, b) <= 0; }
bool gadr_less_u32(gadr a, uint32_t value) { return gadr_compare_u32(a, value) < 0; }
bool gadr_less_equal_u32(gadr a, uint32_t value) { return gadr_compare_u32(a, value) <= 0; }
bool gadr_equal(gadr a, gadr b) { return gadr_compare(a, b) == 0; }
bool gadr_not_equal(gadr a, gadr b) { return gadr_compare(a, b) != 0; }

const gadr& gadr_min_ref(const gadr& a, const gadr& b) {
  reportUnimplementedOrder();
  return usedHalves(a) < usedHalves(b) ? a : b;
}

const gadr& gadr_max_ref(const gadr& a, const gadr& b) {
  reportUnimplementedOrder();
  if (usedHalves(a) == usedHalves(b)) return gadr_mode_is_64bit() ? a : b;
  return usedHalves(a) > usedHalves(b) ? a : b;
}

void gadr_min(gadr* result, gadr a, gadr b) { *result = gadr_from_u64(usedHalves(gadr_min_ref(a, b))); }
void gadr_max(gadr* result, gadr a, gadr b) { *result = gadr_from_u64(usedHalves(gadr_max_ref(a, b))); }
