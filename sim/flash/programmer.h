#pragma once

#include "host/host.h"

namespace sim {

// What a debugger does with a driver to get an image into flash. Failures throw, with the driver's message.
class Programmer {
 public:
  Programmer(Host& host, std::string chip_directory) : host_(host), chip_directory_(std::move(chip_directory)) {}

  // Detects the bank and has it matched against the chip database.
  Bank& open(uint64_t base, const std::string& option = "");

  // Erases a block, programs `data` from its start and verifies all of it.
  void write(Bank& bank, uint32_t block, const Bytes& data);

  // Puts `data` directly behind the agent's area and asks for one copy.
  [[nodiscard]] Error copy(const Bank& bank, uint32_t block, uint64_t address, const Bytes& data);

  // The driver's check of a block: page by page where it can, else by CRC.
  [[nodiscard]] Result<bool> holds(const Bank& bank, uint32_t block, const Bytes& contents);

 private:
  Host& host_;
  std::string chip_directory_;
};

uint32_t zlibCrc(const Bytes& data);

}  // namespace sim
