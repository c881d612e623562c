/*
 * Wraps a Unicorn engine as a target whose memory, registers and execution a debugger can drive.
 * Accesses from outside look for a device first and go to the emulator's memory otherwise, while
 * code running in the emulator reaches the same devices through callbacks. A failed access from
 * outside throws TargetFault; one from running code sets bus_error_ and stops the emulator, and
 * run then turns it into an exception of the simulated processor. Failures of the emulator's own
 * interface throw std::logic_error instead.
 */
#include "board/board.h"

#include <unicorn/unicorn.h>

#include <sstream>

namespace sim {
namespace {

// Time is counted in instructions, so that a run ends the same way on every machine.
constexpr uint64_t kInstructionsPerMs = 250;
constexpr uint64_t kExceptionHandler = 0x10;
constexpr uint32_t kPageBytes = 0x1000;
constexpr uint8_t kJunk = 0xA5;

void check(uc_err result) {
  if (result != UC_ERR_OK) throw std::logic_error(std::string("emulator: ") + uc_strerror(result));
}

uc_engine* openEngine(const Core& core) {
  uc_engine* engine = nullptr;
  check(uc_open(static_cast<uc_arch>(core.architecture), static_cast<uc_mode>(core.mode), &engine));
  if (core.model >= 0) check(uc_ctl_set_cpu_model(engine, core.model));
  return engine;
}

// Rounds up to a multiple of 4 KiB: 1 and 0x1000 give 0x1000, 0x1001 gives 0x2000, and 0 stays 0.
uint32_t wholePages(uint32_t bytes) { return (bytes + kPageBytes - 1) & ~(kPageBytes - 1); }

[[noreturn]] void refuse(const char* access, uint64_t address) {
  std::ostringstream text;
  text << "Cannot " << access << " memory at 0x" << std::hex << address;
  throw TargetFault(text.str());
}

}  // namespace

// ram_ copies the facts as they are at this point, so later changes through facts() do not alter
// which RAM is mapped here or cleared from the translation cache in run. engine_ is the last
// member and so is destroyed first, before the devices that its callbacks point to.
Board::Board(Core core, Facts facts)
    : core_(std::move(core)),
      facts_(std::move(facts)),
      ram_(facts_),
      engine_(openEngine(core_), [](uc_engine* engine) { uc_close(engine); }) {
  facts_.big_endian = core_.big_endian;
  addMemory(ram_.ram_start, ram_.ram_bytes);
}

void Board::addMemory(uint64_t base, uint32_t bytes) {
  check(uc_mem_map(engine_.get(), base, wholePages(bytes), UC_PROT_ALL));
  const std::vector<uint8_t> junk(bytes, kJunk);
  check(uc_mem_write(engine_.get(), base, junk.data(), junk.size()));
}

// The callbacks capture nothing, as a C interface requires, and find their device through the
// context pointer. That pointer stays valid because devices_ is a list, whose elements do not move
// when more are added.
void Board::addDevice(uint32_t base, uint32_t bytes, Reader read, Writer write) {
  const auto on_read = [](uc_engine*, uint64_t offset, unsigned size, void* context) -> uint64_t {
    const Device& device = *static_cast<Device*>(context);
    const std::optional<uint32_t> value = device.read(offset, size);
    if (!value) device.board->busError();
    return value.value_or(0);
  };
  const auto on_write = [](uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* context) {
    const Device& device = *static_cast<Device*>(context);
    // The emulator may run on for a few instructions after a bus error; a processor would not.
    if (device.board->bus_error_ || !device.write(offset, size, value)) device.board->busError();
  };
  Device& device = devices_.emplace_back(Device{this, base, bytes, std::move(read), std::move(write)});
  // The mapping covers whole pages, so the device is also called for offsets beyond `bytes` up to
  // the end of the last page and must cope with them.
  check(uc_mmio_map(engine_.get(), base, wholePages(bytes), on_read, &device, on_write, &device));
}

// A device is asked directly, so this has the same side effects as a read by the processor.
// Devices take at most 4 bytes at a time, plain memory at most the 8 that the buffer holds.
uint64_t Board::read(uint64_t address, unsigned bytes) {
  if (const Device* device = deviceAt(address)) {
    const std::optional<uint32_t> value = bytes <= 4 ? device->read(address - device->base, bytes) : std::nullopt;
    if (!value) refuse("read", address);
    return *value;
  }
  uint8_t memory[8] = {};
  if (uc_mem_read(engine_.get(), address, memory, bytes) != UC_ERR_OK) refuse("read", address);
  uint64_t value = 0;
  // The bytes 12 34 make 0x1234 on a big-endian core and 0x3412 on a little-endian one.
  for (unsigned i = 0; i < bytes; ++i) value |= uint64_t{memory[i]} << shiftOfByte(i, bytes);
  return value;
}

void Board::write(uint64_t address, unsigned bytes, uint64_t value) {
  if (const Device* device = deviceAt(address)) {
    if (bytes > 4 || !device->write(address - device->base, bytes, value)) refuse("write", address);
    return;
  }
  uint8_t memory[8] = {};
  for (unsigned i = 0; i < bytes; ++i) memory[i] = value >> shiftOfByte(i, bytes);
  if (uc_mem_write(engine_.get(), address, memory, bytes) != UC_ERR_OK) refuse("write", address);
}

// A register in system_registers_ hides one of the same name in the emulator. The value starts at
// 0 because the emulator fills only the low half for a 32-bit register.
uint64_t Board::readRegister(const std::string& name) {
  if (system_registers_.contains(name)) return system_registers_[name];
  uint64_t value = 0;
  check(uc_reg_read(engine_.get(), registerNumber(name), &value));
  return value;
}

void Board::writeRegister(const std::string& name, uint64_t value) {
  if (system_registers_.contains(name)) {
    system_registers_[name] = value;
  } else {
    check(uc_reg_write(engine_.get(), registerNumber(name), &value));
  }
}

void Board::run(uint64_t start, const std::vector<uint64_t>& breakpoints, uint32_t timeout_ms) {
  if (breakpoints.size() > 1) throw TargetFault("The board has one breakpoint only");
  // Writing memory leaves the code translated from it in place.
  check(uc_ctl_remove_cache(engine_.get(), ram_.ram_start, ram_.ram_start + ram_.ram_bytes));

  bus_error_ = false;
  const uint64_t until = breakpoints.empty() ? 0 : breakpoints.front();
  // Bit 0 of the start address selects Thumb state. The emulator's own time limit is 0, for none;
  // the limit is the instruction count, so 20 ms allow 5000 instructions. A count of 0 would mean
  // no limit. Using up the count is no error and leaves pc where the program was.
  const uc_err result = uc_emu_start(engine_.get(), start | core_.thumb, until, 0, timeout_ms * kInstructionsPerMs);
  // A stop requested by busError still counts as success for the emulator, hence the separate
  // flag.
  if (result != UC_ERR_OK || bus_error_) raiseException();
}

void Board::raiseException() { writeRegister("pc", kExceptionHandler); }

Board::Device* Board::deviceAt(uint64_t address) {
  for (Device& device : devices_) {
    // Below the base the unsigned difference wraps to a huge number, so one comparison checks both
    // ends.
    if (address - device.base < wholePages(device.bytes)) return &device;
  }
  return nullptr;
}

int Board::registerNumber(const std::string& name) const {
  const auto found = core_.registers.find(name);
  if (found == core_.registers.end()) throw TargetFault("No register " + name);
  return found->second;
}

// For the first of 4 bytes this is 24 on a big-endian core and 0 on a little-endian one.
unsigned Board::shiftOfByte(unsigned index, unsigned bytes) const {
  return 8 * (core_.big_endian ? bytes - 1 - index : index);
}

void Board::busError() {
  bus_error_ = true;
  uc_emu_stop(engine_.get());
}

}  // namespace sim
