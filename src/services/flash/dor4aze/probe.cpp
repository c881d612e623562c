#include "services/flash/dor4aze/probe.h"

#include "shared/core/scope_guard.h"

namespace {

constexpr uint8_t kWordBits = 32;
constexpr bool kInstructions = true;
constexpr bool kData = false;
constexpr bool kBlockWrite = true;

}  // namespace

template <typename Call, typename... Arguments>
auto Probe::send(Call call, Arguments... arguments) {
  einfo step{};
  using Result = decltype(call(ti_, arguments..., &step));
  if (failed()) return Result();
  const ScopeGuard keep_error([&] { outcome_.add(step); });
  return call(ti_, arguments..., &step);
}

uint32_t Probe::read32(uint64_t address) { return send(host_target_read, address, kWordBits); }

void Probe::write32(uint64_t address, uint32_t value) { send(host_target_write, address, kWordBits, value); }

void Probe::readBytes(uint64_t address, std::span<uint8_t> bytes) {
  send(host_target_readarray8, address, bytes.data(), bytes.size());
}

void Probe::writeBytes(uint64_t address, std::span<const uint8_t> bytes) {
  send(host_target_writearray8, address, bytes.data(), bytes.size(), kData, kBlockWrite);
}

void Probe::writeWords(uint64_t address, std::span<const uint32_t> words) {
  send(host_target_writearray32, address, words.data(), words.size(), kData, kBlockWrite);
}

void Probe::writeCode(uint64_t address, const void* code, uint32_t bytes, uint8_t instruction_bits) {
  if (instruction_bits == 16) {
    send(host_target_writearray16, address, static_cast<const uint16_t*>(code), bytes / 2, kInstructions, kBlockWrite);
  } else {
    send(host_target_writearray32, address, static_cast<const uint32_t*>(code), bytes / 4, kInstructions, kBlockWrite);
  }
}

uint64_t Probe::readRegister(const char* name) { return send(host_target_regread, name); }

void Probe::writeRegister(const char* name, uint64_t value, bool is_addr) {
  send(host_target_regwrite, name, value, is_addr);
}

void Probe::restoreRegister(const char* name, uint64_t value) {
  einfo step{};
  host_target_regwrite(ti_, name, value, false, &step);
  outcome_.add(step);
}

uint32_t Probe::setBreakpoint(uint64_t address, uint8_t instruction_bits) {
  return send(host_target_set_bp, address, instruction_bits);
}

void Probe::run(const target_agent& agent) { send(host_target_run, &agent); }
