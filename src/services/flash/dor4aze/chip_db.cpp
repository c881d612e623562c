#include "services/flash/dor4aze/chip_db.h"

#include <map>
#include <memory>
#include <vector>

#include "services/flash/dor4aze/arch_info.h"
#include "services/flash/dor4aze/geometry.h"
#include "services/flash/dor4aze/ram_check.h"
#include "services/flash/driver_api/driver_api.h"
#include "shared/config_files/attr_file.h"
#include "shared/core/allocation.h"
#include "shared/format/printf.h"
#include "shared/paths/join.h"
#include "shared/view_path/operations.h"

namespace {

constexpr const char* kChipFile = "flash\\flash_chips_dor4aze.odb";
constexpr int kReadable = 4;
constexpr int32_t kWorkFlashPageBytes = 4;

std::unique_ptr<ut_attr_file> dor4aze_chip_db;

uint32_t word(ut_attr_node& entry, const char* key, uint32_t absent) {
  return entry.getInt32(key, static_cast<int32_t>(absent));
}

uint16_t halfword(ut_attr_node& entry, const char* key, uint16_t absent) { return entry.getInt32(key, absent); }

// An id or a base that the entry leaves out fits any bank; a kind of flash that it leaves out is not meant.
bool fits(ut_attr_node& entry, const dor4aze_arch_info& info, uint64_t base) {
  const uint16_t silid_mask = halfword(entry, "tvii_silid_mask", 0xFFFF);
  return word(entry, "sysidr", info.sysidr) == info.sysidr && word(entry, "fmidr", info.fmidr) == info.fmidr &&
         entry.getBool("eeflash", false) == info.eeflash && entry.getBool("wflash", false) == info.flags.wflash &&
         word(entry, "base", static_cast<uint32_t>(base)) == base &&
         halfword(entry, "tvii_famid", info.tvii_famid) == info.tvii_famid &&
         (halfword(entry, "tvii_silid", info.tvii_silid) & silid_mask) == (info.tvii_silid & silid_mask) &&
         halfword(entry, "dual_bank", 0) == info.flags.dual_bank;
}

void complete(dor4aze_arch_info& info, ut_attr_node& entry) {
  info.small_a_off = word(entry, "small_a_off", 0);
  info.small_b_off = word(entry, "small_b_off", 0);
  info.has_flash_b = entry.getBool("has_flash_b", true);
  info.has_she = entry.getBool("has_she", false);
  info.flags.wflash_64 = entry.getBool("wflash_64", true);
  info.tcfcfg_base = word(entry, "tcfcfg_base", info.tcfcfg_base);
  info.eefcfg_base = word(entry, "eefcfg_base", info.eefcfg_base);
  info.row_bytes = word(entry, "row_bytes", info.row_bytes);
  if (entry.hasAttr("mirror")) {
    info.mirror = entry.getInt32Required("mirror", -1);
    info.flags.mirror = true;
  }
  info.flags.no_small_sectors = !entry.hasAttr("small_a_off") && !info.eeflash && !info.flags.wflash;
}

int32_t defaultPageBytes(const dor4aze_arch_info& info) {
  return info.flags.wflash_blank_skip && info.tvii_famid != 0 && info.flags.wflash ? kWorkFlashPageBytes : 0;
}

void print(uint64_t ti, int32_t bank, bool is_error, const char* format, const char* text = nullptr) {
  host_print_string(ti, bank, OwnedString(gen_asprintf(format, text)).get(), is_error, /*verbose_only=*/false);
}

ut_attr_node* chipsOf(const ut_attr_file& db) { return db.root()->findChild("dor4aze_chips"); }

// The items without a name of each geometry in the database.
using UnnamedItems = std::map<ut_attr_node*, std::vector<ut_attr_node*>>;

UnnamedItems unnamedItems(const ut_attr_file& db) {
  UnnamedItems items;
  ut_attr_node* chips = chipsOf(db);
  if (!chips) return items;
  for (ut_attr_node* entry = chips->firstChild(/*skip_hidden=*/false); entry;
       entry = entry->nextSibling(/*skip_hidden=*/false)) {
    ut_attr_node* geometry = entry->findChild("geometry");
    if (!geometry) continue;
    std::vector<ut_attr_node*>& unnamed = items[geometry];
    for (ut_attr_node* item = geometry->firstChild(/*skip_hidden=*/false); item;
         item = item->nextSibling(/*skip_hidden=*/false)) {
      if (!item->name()[0]) unnamed.push_back(item);
    }
  }
  return items;
}

// A copy that lists unnamed items in a geometry replaces those of the copies read before it. Nothing can tell two
// unnamed items apart, so merging them would add the bank's blocks up. The reader adds a copy's unnamed items behind
// all that was there; each takes the place of an earlier one in turn, so that the named items between them keep
// theirs and the same file read twice gives the geometry it gives once. Any more stay at the end, and earlier ones
// beyond the copy's own are left out.
void keepLatestUnnamedItems(const UnnamedItems& before, const UnnamedItems& after) {
  for (const auto& [geometry, earlier] : before) {
    const auto now = after.find(geometry);
    if (now == after.end() || now->second.size() == earlier.size()) continue;
    const std::vector<ut_attr_node*>& latest = now->second;
    for (size_t place = 0; place < earlier.size(); ++place) {
      const size_t later = earlier.size() + place;
      if (later < latest.size()) {
        earlier[place]->swapAttrs(*latest[later]);
        geometry->removeChild(latest[later], /*destroy=*/true);
      } else {
        geometry->removeChild(earlier[place], /*destroy=*/true);
      }
    }
  }
}

void logIds(uint64_t ti, const dor4aze_arch_info& info) {
  const OwnedString text(gen_asprintf("Matching sysidr=0x%x, fmidr=0x%x, eeflash=%d, tvii_famid=0x%x, tvii_silid=0x%x",
                                      info.sysidr, info.fmidr, info.eeflash, info.tvii_famid, info.tvii_silid));
  host_log_message(ti, text.get());
}

}  // namespace

void dor4aze_find_chip_in_db(uint64_t ti, int32_t bank, bool* device_detected, bool* /*algorithms_selected*/,
                             bool* geometry_selected, const char* userdir, const char* sitedir,
                             const char* sitedefaultdir) {
  // A database without chips is looked for again: the host may have named no directory yet, or the file may be new.
  if (!dor4aze_chip_db || !chipsOf(*dor4aze_chip_db)) {
    dor4aze_load_chip_db(kChipFile, userdir, sitedir, sitedefaultdir);
  }
  const uint64_t bi = host_get_bi(ti, bank);
  const uint64_t base = host_get_base_address(bi);
  Outcome reading;
  auto info = dor4aze_arch_info::load(bi, reading);
  // Written back, a record that was not read would wipe out what detection found.
  if (reading.failed()) return print(ti, bank, /*is_error=*/true, "%s\n", reading.record()->str);
  ut_attr_node* chips = chipsOf(*dor4aze_chip_db);
  if (!chips) return print(ti, bank, /*is_error=*/true, "Warning: No chip definitions found for DOR4AZE flash\n");

  logIds(ti, info);
  for (ut_attr_node* entry = chips->firstChild(/*skip_hidden=*/false); entry;
       entry = entry->nextSibling(/*skip_hidden=*/false)) {
    if (!fits(*entry, info, base)) continue;
    complete(info, *entry);
    dor4aze_apply_geometry(entry, ti, bank, bi, geometry_selected, defaultPageBytes(info));

    char complaint[kRamTextBytes] = {};
    const bool has_ram = dor4aze_ram_ok(bi, complaint);
    if (const char* name = entry->getString("cpu_name", nullptr)) {
      print(ti, bank, /*is_error=*/false, "Detected %s Module\n", name);
      *device_detected = true;
    }
    if (has_ram) break;
    print(ti, bank, /*is_error=*/true, "%s\n", complaint);
    *geometry_selected = false;
  }
  info.store(bi);
}

void dor4aze_load_chip_db(const char* file, const char* userdir, const char* sitedir, const char* sitedefaultdir) {
  dor4aze_chip_db = std::make_unique<ut_attr_file>("flash chips", std::make_unique<ut_config_hooks>());
  for (const char* directory : {userdir, sitedir, sitedefaultdir}) {
    // The host names no directory this way; the file name alone would be looked for in the working directory.
    if (!directory || !directory[0]) continue;
    const OwnedString path(gen_pathcat(directory, file));
    // The reader reports a faulty copy itself, and what it had read by then counts.
    if (V_access(path.get(), kReadable) != 0) continue;
    const UnnamedItems before = unnamedItems(*dor4aze_chip_db);
    static_cast<void>(dor4aze_chip_db->read(path.get()));
    keepLatestUnnamedItems(before, unnamedItems(*dor4aze_chip_db));
  }
}
