#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>

#include "board/cores.h"
#include "host/target.h"

struct uc_struct;

namespace sim {

// An emulated processor with RAM and devices. It executes whatever was downloaded and knows nothing of agents.
class Board : public Target {
 public:
  // A device answers with no value, or false, for a bus error.
  using Reader = std::function<std::optional<uint32_t>(uint32_t offset, unsigned bytes)>;
  using Writer = std::function<bool(uint32_t offset, unsigned bytes, uint32_t value)>;

  // The RAM that `facts` names starts out full of junk.
  Board(Core core, Facts facts);
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  // Both take whole 4 KiB pages.
  void addMemory(uint64_t base, uint32_t bytes);
  void addDevice(uint32_t base, uint32_t bytes, Reader read, Writer write);

  Facts& facts() override { return facts_; }
  uint64_t read(uint64_t address, unsigned bytes) override;
  void write(uint64_t address, unsigned bytes, uint64_t value) override;
  uint64_t readRegister(const std::string& name) override;
  void writeRegister(const std::string& name, uint64_t value) override;
  void run(uint64_t start, const std::vector<uint64_t>& breakpoints, uint32_t timeout_ms) override;

 protected:
  // Registers that the board models itself.
  std::map<std::string, uint64_t> system_registers_;

  // Leaves the processor in its exception handler.
  void raiseException();

 private:
  struct Device {
    Board* board;
    uint32_t base;
    uint32_t bytes;
    Reader read;
    Writer write;
  };

  Device* deviceAt(uint64_t address);
  int registerNumber(const std::string& name) const;
  unsigned shiftOfByte(unsigned index, unsigned bytes) const;
  void busError();

  Core core_;
  Facts facts_;
  const Facts ram_;  // tests may change what the debugger believes
  std::list<Device> devices_;
  bool bus_error_ = false;
  std::unique_ptr<uc_struct, void (*)(uc_struct*)> engine_;
};

}  // namespace sim
