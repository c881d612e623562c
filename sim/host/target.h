#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

// The target refused an access. The host hands the text to the driver.
struct TargetFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A halted processor as a debug probe sees it. Accesses that fail throw `TargetFault`.
class Target {
 public:
  struct Facts {
    std::string cpu;  // as the debugger names the core
    uint64_t ram_start = 0;
    uint32_t ram_bytes = 0;
    bool big_endian = false;
  };

  virtual ~Target() = default;

  virtual Facts& facts() = 0;

  // One access of 1, 2, 4 or 8 bytes, in the target's byte order.
  virtual uint64_t read(uint64_t address, unsigned bytes) = 0;
  virtual void write(uint64_t address, unsigned bytes, uint64_t value) = 0;

  // Names are in lower case.
  virtual uint64_t readRegister(const std::string& name) = 0;
  virtual void writeRegister(const std::string& name, uint64_t value) = 0;

  // Runs from `start` and halts at a breakpoint, in an exception, or when the time is up; "pc" tells which.
  virtual void run(uint64_t start, const std::vector<uint64_t>& breakpoints, uint32_t timeout_ms) = 0;
};

}  // namespace sim
