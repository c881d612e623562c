/*
 * Builds the description from which a Board opens its emulator: architecture, mode, model, byte
 * order and a table from the debugger's register names to Unicorn's numbers. A name that is
 * missing from the table is one that the board rejects, unless the board models that register
 * itself.
 */
#include "board/cores.h"

#include <unicorn/unicorn.h>

namespace sim {
namespace {

// Works only where the emulator numbers the registers consecutively from `first`.
void addRegisters(Core& core, const std::string& prefix, int first, int count) {
  for (int i = 0; i < count; ++i) core.registers[prefix + std::to_string(i)] = first + i;
}

Core arm(int model, int mode) {
  Core core{UC_ARCH_ARM, UC_MODE_THUMB | mode, model, mode == UC_MODE_BIG_ENDIAN, true, {}};
  core.registers = {{"r13", UC_ARM_REG_SP}, {"sp", UC_ARM_REG_SP}, {"lr", UC_ARM_REG_LR}, {"pc", UC_ARM_REG_PC}};
  // r0 to r12 only; r13 is entered above as a second name for sp.
  addRegisters(core, "r", UC_ARM_REG_R0, 13);
  return core;
}

}  // namespace

Core cortexR5(bool big_endian) {
  Core core = arm(UC_CPU_ARM_CORTEX_R5, big_endian ? UC_MODE_BIG_ENDIAN : 0);
  core.registers["cpsr"] = UC_ARM_REG_CPSR;
  return core;
}

Core cortexM0() { return arm(UC_CPU_ARM_CORTEX_M0, 0); }

Core mips32(bool big_endian) {
  const int mode = UC_MODE_MIPS32 | (big_endian ? UC_MODE_BIG_ENDIAN : 0);
  Core core{UC_ARCH_MIPS, mode, -1, big_endian, false, {{"pc", UC_MIPS_REG_PC}}};
  addRegisters(core, "r", UC_MIPS_REG_0, 32);
  return core;
}

// The emulator's PowerPC always starts big-endian; bit 0 of "msr" turns it round.
Core powerPc(bool big_endian) {
  // The mode stays big-endian in both cases. The field big_endian follows the argument and sets
  // the byte order in which Board reads and writes memory for the debugger.
  Core core{UC_ARCH_PPC, UC_MODE_PPC32 | UC_MODE_BIG_ENDIAN, -1, big_endian, false, {}};
  core.registers = {{"pc", UC_PPC_REG_PC}, {"msr", UC_PPC_REG_MSR}};
  addRegisters(core, "r", UC_PPC_REG_0, 32);
  return core;
}

Core coldFire() {
  Core core{UC_ARCH_M68K, UC_MODE_BIG_ENDIAN, -1, true, false, {{"pc", UC_M68K_REG_PC}}};
  addRegisters(core, "a", UC_M68K_REG_A0, 8);
  addRegisters(core, "d", UC_M68K_REG_D0, 8);
  return core;
}

Core aarch64() {
  Core core{UC_ARCH_ARM64, UC_MODE_ARM, -1, false, false, {{"pc", UC_ARM64_REG_PC}}};
  // Stops at x28, as the emulator numbers x29 and x30 elsewhere.
  addRegisters(core, "r", UC_ARM64_REG_X0, 29);
  return core;
}

}  // namespace sim
