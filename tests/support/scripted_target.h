#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "host/target.h"

// A target without a processor, for tests that hold the driver's accesses against literal values. Memory and registers
// keep what was written, and an agent "ends" on its breakpoint at once.
class ScriptedTarget : public sim::Target {
 public:
  Facts& facts() override { return facts_; }

  uint64_t read(uint64_t address, unsigned) override {
    if (unreadable.contains(address)) throw sim::TargetFault("unreadable");
    return fixed.contains(address) ? fixed[address] : memory[address];
  }
  void write(uint64_t address, unsigned, uint64_t value) override { memory[address] = value; }

  uint64_t readRegister(const std::string& name) override { return registers[name]; }
  void writeRegister(const std::string& name, uint64_t value) override { registers[name] = value; }

  void run(uint64_t, const std::vector<uint64_t>& breakpoints, uint32_t) override {
    registers["pc"] = breakpoints.at(0);
    for (const auto& [name, value] : after_run) registers[name] = value;
  }

  std::map<uint64_t, uint64_t> memory;
  std::map<uint64_t, uint64_t> fixed;  // reads give these, whatever was written
  std::set<uint64_t> unreadable;
  std::map<std::string, uint64_t> registers;
  std::map<std::string, uint64_t> after_run;

 private:
  Facts facts_ = {"id182d,maj00000018,min0000002d", 0x20001000, 4096};
};
