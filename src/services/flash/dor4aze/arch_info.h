#pragma once

#include <cstdint>

#include "services/flash/dor4aze/outcome.h"

struct dor4aze_arch_flags {
  bool wflash : 1 = false;
  bool wflash_64 : 1 = false;  // work flash is programmed 64 bits at a time
  bool no_small_sectors : 1 = false;
  bool mirror : 1 = false;  // flash is written at `dor4aze_arch_info::mirror`, not at the bank's base
  bool write_sdr : 1 = false;
  bool dual_bank : 1 = false;
  bool write_sflash : 1 = false;
  bool wflash_blank_skip : 1 = false;  // erased pages of work flash stay erased
};

// All that the driver knows of a bank. The host stores it between requests, as 32 words with this very layout.
struct dor4aze_arch_info {
  // A host that has not been given a record yet may answer with none, which leaves all at 0.
  static dor4aze_arch_info load(uint64_t bi);
  // For a bank that has been detected. An answer without all the words that detection fills is a failure: the
  // driver must not take the bank for one of another kind.
  static dor4aze_arch_info load(uint64_t bi, Outcome& outcome);
  void store(uint64_t bi) const;

  bool isSystemRom() const { return tvii_famid != 0 || tvii_silid != 0; }

  uint32_t sysidr = 0;
  uint32_t fmidr = 0;
  uint32_t tcfcfg_base = 0;
  uint32_t eefcfg_base = 0;
  uint32_t small_a_off = 0;  // where the small sectors of each array begin within the bank
  uint32_t small_b_off = 0;
  uint32_t mirror = 0;
  uint8_t has_flash_b = 0;
  uint8_t unused_bytes[3] = {};
  int32_t bank_index = 0;  // within a pair of banks, or -1
  uint8_t eeflash = 0;
  uint8_t crc_error_check = 0;  // after a failed CRC, look for the word that cannot be read
  uint8_t has_she = 0;          // the EEPROM flash is shared with a security engine
  dor4aze_arch_flags flags;
  uint16_t tvii_famid = 0;
  uint16_t tvii_silid = 0;
  uint32_t ipc_struct = 0;
  uint32_t row_bytes = 0;
  uint32_t unused_words[19] = {};
};

inline bool dor4aze_srom_work_flash(const dor4aze_arch_info& info) { return info.isSystemRom() && info.flags.wflash; }

// Whether the bank can be mapped page by page, and whether the host can also say which pages it wants left erased.
inline bool hasBlankMaps(const dor4aze_arch_info& info) {
  return dor4aze_srom_work_flash(info) && info.flags.wflash_blank_skip;
}
bool sharesBlankMapsWithHost(const dor4aze_arch_info& info);

// The bank that holds a block, which is always the bank itself.
inline uint64_t dor4aze_bank_of_block(uint64_t bi, int32_t /*block*/) { return bi; }
