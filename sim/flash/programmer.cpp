/*
 * Drives a flash driver through the host: a bank is detected and matched to its chip, then each
 * block is erased, copied in pieces through target RAM and checked. open() comes first, because it
 * yields the bank that write() works on. Errors from the driver become exceptions in write(),
 * while copy() and holds() return them.
 */
#include "flash/programmer.h"

#include <zlib.h>

#include <algorithm>

namespace sim {
namespace {

constexpr int32_t kUnsupported = 5;
constexpr size_t kCopyBytes = 8192;
constexpr size_t kRowBytes = 512;

void check(const Error& error) {
  if (error) throw std::runtime_error(error.text);
}

// Every page behind the data is to stay erased.
Bytes blankMapBehind(size_t data_bytes, const Block& block) {
  const size_t pages = block.bytes / block.page_bytes;
  Bytes map((pages + 7) / 8);
  // One bit for each page, lowest first. With 100 data bytes and eight pages of 32, page 3 starts
  // at 96 and is in use, so the map is 0xF0.
  for (size_t page = 0; page < pages; ++page) map[page / 8] |= (page * block.page_bytes >= data_bytes) << page % 8;
  return map;
}

}  // namespace

Bank& Programmer::open(uint64_t base, const std::string& option) {
  Bank& bank = host_.debugger().addBank(base);
  if (!host_.detect(bank, option).detected) throw std::runtime_error("no flash was detected");
  if (!host_.findChip(bank, {.site_default = chip_directory_}).geometry) {
    throw std::runtime_error("the chip is not in the database\n" + host_.debugger().console);
  }
  return bank;
}

void Programmer::write(Bank& bank, uint32_t block, const Bytes& data) {
  const Block geometry = bank.block(block);
  Bytes contents = data;
  contents.resize(geometry.bytes, 0xFF);
  if (geometry.page_bytes) bank.blank_maps[block] = blankMapBehind(data.size(), geometry);

  check(host_.erase(bank, block));
  // Whole rows are copied, padded with 0xFF: 20000 bytes become 20480, sent as 8192, 8192 and
  // 4096. Empty data copies nothing and leaves the block erased.
  const size_t used = std::min((data.size() + kRowBytes - 1) / kRowBytes * kRowBytes, contents.size());
  for (size_t offset = 0; offset < used; offset += kCopyBytes) {
    const Bytes piece(&contents[offset], contents.data() + std::min(offset + kCopyBytes, used));
    check(copy(bank, block, bank.addressOf(block) + offset, piece));
  }
  const auto [good, error] = holds(bank, block, contents);
  check(error);
  if (!good) throw std::runtime_error("block " + std::to_string(block) + " does not hold what was programmed");
}

Error Programmer::copy(const Bank& bank, uint32_t block, uint64_t address, const Bytes& data) {
  // Starting behind the agent keeps the download from overwriting it.
  const uint64_t buffer = host_.debugger().target().facts().ram_start + host_.agentSize(bank);
  host_.debugger().download(buffer, data);
  return host_.copyToFlash(bank, block, buffer, buffer + data.size(), address);
}

Result<bool> Programmer::holds(const Bank& bank, uint32_t block, const Bytes& contents) {
  const Result<bool> verified = host_.verify(bank, block, contents);
  // Only this error leads to the CRC, which covers the whole block, so the contents must be padded
  // to its full size.
  if (verified.error.id != kUnsupported) return verified;
  const auto [crc, error] = host_.blockCrc(bank, block);
  return {!error && crc == zlibCrc(contents), error};
}

uint32_t zlibCrc(const Bytes& data) { return ::crc32_z(0, data.data(), data.size()); }

}  // namespace sim
