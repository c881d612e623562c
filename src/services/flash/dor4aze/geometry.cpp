#include "services/flash/dor4aze/geometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "services/flash/driver_api/driver_api.h"
#include "shared/config_files/attr_node.h"
#include "shared/core/allocation.h"
#include "shared/core/messages.h"
#include "shared/format/printf.h"

namespace {

constexpr const char* kNarrowDevice =
    "Warning: A device of %d bits cannot hold chips of %d bits; the bank has no erase blocks\n";

void warn(ut_attr_node& item, const char* format) {
  const OwnedString name(item.fullName(/*with_file=*/true));
  gen_warning(format, name ? name.get() : "");
}

// A number, or a text such as "64KB".
int64_t sizeOf(ut_attr_node& item) {
  const char* text = item.getString("size", nullptr);
  if (!text) return item.getInt32Required("size", -1);
  const int shift = std::strstr(text, "KB") ? 10 : std::strstr(text, "MB") ? 20 : 0;
  return static_cast<int64_t>(std::min<uint64_t>(std::strtoull(text, nullptr, 0), UINT32_MAX) << shift);
}

// The regions of one bank, each beginning where the last one ended.
class Regions {
 public:
  explicit Regions(uint64_t bi)
      : bi_(bi),
        base_(static_cast<uint32_t>(host_get_base_address(bi))),
        chip_bits_(host_get_chip_bits(bi)),
        device_bits_(host_get_device_bits(bi)) {
    if (chip_bits_ != 0) interleave_ = int64_t{device_bits_} / chip_bits_;
  }

  // Chips side by side widen every block. A device narrower than its chip would make every block empty, so it is
  // refused with a warning to the user.
  [[nodiscard]] bool fitDevice(uint64_t ti, int32_t bank) const {
    if (interleave_ >= 1) return true;
    const OwnedString text(gen_asprintf(kNarrowDevice, device_bits_, chip_bits_));
    host_print_string(ti, bank, text.get(), /*error=*/true, /*verbose_only=*/false);
    return false;
  }

  [[nodiscard]] bool add(ut_attr_node& item, int32_t default_page_bytes) {
    const int32_t count = item.getInt32Required("count", -1);
    // An empty run has no blocks, so its size does not matter. The chips side by side make a block of the host's, which
    // must fit its 32 bits.
    const int64_t size = count == 0 ? 0 : sizeOf(item);
    if (count < 0 || (count > 0 && (size <= 0 || size > INT32_MAX || size * interleave_ > UINT32_MAX))) {
      // The reader has warned of one that is missing.
      if (item.hasAttr("count") && item.hasAttr("size")) warn(item, "\"%s\": has no usable count and size");
      return false;
    }
    if (item.hasAttr("address") && !skipTo(item.getInt32Required("address", -1))) {
      warn(item, "\"%s\": cannot process geometry entries out of order");
      return false;
    }
    if (count == 0) return true;
    send(count, static_cast<uint32_t>(size * interleave_), item.getBool("valid", true),
         item.getInt32("page_bytes", default_page_bytes));
    return true;
  }

 private:
  // A gap is one invalid block, even when it is empty.
  bool skipTo(uint32_t address) {
    const uint32_t gap = address - base_ - offset_;
    if (static_cast<int32_t>(gap) < 0) return false;
    send(1, gap, /*valid=*/false, 0);
    return true;
  }

  void send(int32_t count, uint32_t block_bytes, bool valid, int32_t page_bytes) {
    host_set_ebr(bi_, index_++, offset_, static_cast<int32_t>(first_block_), count, block_bytes, valid, page_bytes);
    offset_ += count * block_bytes;
    first_block_ += count;
  }

  const uint64_t bi_;
  const uint32_t base_;
  const int32_t chip_bits_;
  const int32_t device_bits_;
  int64_t interleave_ = 1;
  int32_t index_ = 0;
  uint32_t offset_ = 0;
  uint32_t first_block_ = 0;
};

}  // namespace

void dor4aze_apply_geometry(ut_attr_node* entry, uint64_t ti, int32_t bank, uint64_t bi, bool* geometry_selected,
                            int32_t default_page_bytes) {
  ut_attr_node* geometry = entry->findChild("geometry");
  if (!geometry) return;
  Regions regions(bi);
  if (!regions.fitDevice(ti, bank)) {
    *geometry_selected = false;
    return;
  }
  for (ut_attr_node* item = geometry->firstChild(/*skip_hidden=*/false); item;
       item = item->nextSibling(/*skip_hidden=*/false)) {
    *geometry_selected = regions.add(*item, default_page_bytes);
    if (!*geometry_selected) return;
  }
}
