#pragma once

#include <cstdint>
#include <span>

#include "services/flash/dor4aze/outcome.h"
#include "services/flash/driver_api/driver_api.h"

// The target, as one operation reaches it through the host. Once the operation has failed nothing more is sent and
// reads give 0, so a procedure can be written as its plain list of steps and tested at its end.
class Probe {
 public:
  Probe(uint64_t ti, Outcome& outcome) : ti_(ti), outcome_(outcome) {}

  uint64_t ti() const { return ti_; }
  Outcome& outcome() const { return outcome_; }
  [[nodiscard]] bool failed() const { return outcome_.failed(); }

  uint32_t read32(uint64_t address);
  void write32(uint64_t address, uint32_t value);
  void modify32(uint64_t address, uint32_t clear, uint32_t set) { write32(address, (read32(address) & ~clear) | set); }

  void readBytes(uint64_t address, std::span<uint8_t> bytes);
  void writeBytes(uint64_t address, std::span<const uint8_t> bytes);
  void writeWords(uint64_t address, std::span<const uint32_t> words);
  void writeCode(uint64_t address, const void* code, uint32_t bytes, uint8_t instruction_bits);

  uint64_t readRegister(const char* name);
  void writeRegister(const char* name, uint64_t value, bool is_addr = false);

  // Puts back what the operation changed, so unlike the rest it is sent after a failure too.
  void restoreRegister(const char* name, uint64_t value);

  uint32_t setBreakpoint(uint64_t address, uint8_t instruction_bits);
  void run(const target_agent& agent);

 private:
  template <typename Call, typename... Arguments>
  auto send(Call call, Arguments... arguments);

  uint64_t ti_;
  Outcome& outcome_;
};
