#pragma once

#include <cstdint>

enum class cpu_family : int32_t {
  kMips = 0,
  kPowerPc = 1,
  kPowerPcVle = 2,
  kColdFire = 3,
  kArm = 4,
  kBlackfin = 5,
  kMajor11 = 6,  // known by its number only
  kMipsVariant = 7,
  kArm64 = 8,
  kUnknown = 9,
};

// Cores are known by number, 0 to 13. Those that the driver treats apart have a name.
enum class cpu_core_kind : int32_t {
  kArm7tdmiS = 0,
  kArmByteLoadsA = 3,    // must read 8-bit flash a byte at a time
  kCortexMLateHalt = 7,  // has no CPSR, needs its EPSR set, and may halt a little behind a breakpoint
  kArmByteLoadsB = 9,
  kCortexMWithEpsr = 10,  // has no CPSR, and needs its EPSR set
  kCortexM = 12,          // has no CPSR
  kAny = 13,
};

struct Cpu {
  cpu_family family = cpu_family::kUnknown;
  cpu_core_kind kind = cpu_core_kind::kAny;
};

// Works the processor out from the host's cpu string. An empty string leaves `kind` as it is.
void get_cpu_family(uint64_t ti, cpu_family* family, cpu_core_kind* kind);
Cpu identifyCpu(uint64_t ti);

// Reads the registers that explain a fault, so that their values stand in the trace of host calls.
void dump_fault_registers(uint64_t ti);

bool is_hex_digit(char c);
