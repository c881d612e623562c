#include "services/flash/dor4aze/cpu_family.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <span>

#include "services/flash/driver_api/driver_api.h"
#include "shared/text/ascii.h"
#include "shared/text/compare.h"
#include "shared/text/numbers.h"

namespace {

using enum cpu_family;

struct Range {
  constexpr Range(uint32_t only) : Range(only, only) {}
  constexpr Range(uint32_t from, uint32_t to) : first(from), last(to) {}

  uint32_t first;
  uint32_t last;
};

using enum cpu_core_kind;

struct NumberedCpu {
  uint32_t major;
  std::initializer_list<Range> minors;
  cpu_family family;
  cpu_core_kind kind = kAny;
};

// A core that the driver does not treat apart, by its number.
constexpr cpu_core_kind core(int32_t number) { return static_cast<cpu_core_kind>(number); }

constexpr Range kAll(0, UINT32_MAX);

// The first row that fits holds.
const NumberedCpu kNumberedCpus[] = {
    {0x03, {{8, UINT32_MAX}}, kColdFire},
    {0x0A, {0x02, 0x26, 0x29, 0x2A, 0x35, 0x38, {0x42, 0x44}}, kMipsVariant},
    {0x0A, {kAll}, kMips},
    {0x10, {{0x80, 0x83}, 0xCC, 0xE3, 0xE4, 0xE6, 0xE7, 0xE9, 0xEA}, kPowerPcVle},
    {0x10, {0x0D, 0x0E, 0x1D, {0x23, 0x26}, 0x34, 0x35, {0x3D, 0x3F}, {0x4F, 0x52}}, kPowerPc, core(8)},
    {0x10, {0x48}, kPowerPc, core(2)},
    {0x10, {kAll}, kPowerPc},
    {0x11, {kAll}, kMajor11},
    {0x18, {0x00, 0x01, {0x03, 0x05}}, kUnknown},
    {0x18, {0x02}, kArm, core(1)},
    {0x18, {0x0F}, kArm, core(4)},
    {0x18, {0x12}, kArm, core(5)},
    {0x18, {{0x19, 0x1D}, 0x2A}, kArm, kArm7tdmiS},
    {0x18, {0x21}, kArm, kArmByteLoadsB},
    {0x18, {0x25}, kArm, kCortexMLateHalt},
    {0x18, {0x2D, 0x45}, kArm, core(11)},
    {0x18, {0x31, 0x43}, kArm, kCortexM},
    {0x18, {0x36, 0x44}, kArm, kCortexMWithEpsr},
    {0x18, {kAll}, kArm},
    {0x24, {kAll}, kBlackfin},
    {0x32, {kAll}, kArm64},
};

bool equalsSixLetters(const char* text, const char* name) { return gen_strnequal(text, name, 6); }

struct NamedCpu {
  bool (*matches)(const char* text, const char* name);
  const char* name;
  cpu_family family;
};

constexpr NamedCpu kNamedCpus[] = {
    {equalsSixLetters, "mips32", kMips},   {gen_strequal, "bcm7115", kMips},
    {gen_strequal, "ppc755", kPowerPc},    {gen_strequal, "PowerPC", kPowerPc},
    {gen_strequal, "powerpc32", kPowerPc}, {gen_strcaseprefix, "MCF5", kColdFire},
    {gen_strequal, "coldfire", kColdFire}, {gen_strcaseprefix, "ARM920T", kArm},
    {gen_strcaseprefix, "ARM7T", kArm},    {gen_strcaseprefix, "ARM1136JF", kArm},
    {gen_strequal, "thumb", kArm},         {gen_strcaseprefix, "blackfin", kBlackfin},
};

constexpr const char* kPowerPcFaultRegisters[] = {"msr",  "esr",  "srr0", "srr1", "csrr0", "csrr1",
                                                  "ivpr", "dear", "dbsr", "tsr",  "mcsr",  "mcar"};

// dfsr and dfar stand twice: the trace of a dump keeps the order that users know.
constexpr const char* kArmFaultRegisters[] = {
    "sctlr", "cpsr", "spsr_fiq", "spsr_svc", "spsr_abt", "spsr_irq", "spsr_und", "dfsr",     "dfar",    "ifsr",
    "ifar",  "dfsr", "dfar",     "adfsr",    "aifsr",    "control",  "ipsr",     "epsr",     "cfsr",    "mmfsr",
    "mmar",  "bfsr", "bfar",     "ufsr",     "hfsr",     "afsr",     "vtor",     "rcm_srs0", "rcm_srs1"};

// The hexadecimal number behind `key`. It saturates at 32 bits on every system.
uint32_t numberAfter(const char* text, const char* key, uint32_t absent) {
  const char* found = std::strstr(text, key);
  if (!found || !is_hex_digit(found[std::strlen(key)])) return absent;
  return gen_strtoul(found + std::strlen(key), nullptr, 16);
}

// "id182d,maj00000018,min0000002d"
Cpu cpuByNumber(uint64_t ti, const char* text) {
  const uint32_t id = numberAfter(text, "id", 0);
  const uint32_t major = numberAfter(text, ",maj", id >> 8 & 0xFF);
  const uint32_t minor = numberAfter(text, ",min", id & 0xFF);
  const auto holds_minor = [minor](Range range) { return range.first <= minor && minor <= range.last; };

  for (const NumberedCpu& row : kNumberedCpus) {
    if (row.major != major || std::ranges::none_of(row.minors, holds_minor)) continue;
    // Kinds 5 and 6 share a number and differ in the architecture field of their id register.
    const bool is_kind_6 = row.kind == core(5) && (host_target_regread(ti, "ID", nullptr) >> 16 & 0xF) == 5;
    return {row.family, is_kind_6 ? core(6) : row.kind};
  }
  return {};
}

Cpu cpuByName(const char* text) {
  if (gen_strequal(text, "ARM7TDMI-S")) return {kArm, kArm7tdmiS};
  for (const NamedCpu& row : kNamedCpus) {
    if (row.matches(text, row.name)) return {row.family};
  }
  return {};
}

std::span<const char* const> faultRegistersOf(cpu_family family) {
  if (family == kPowerPc || family == kPowerPcVle) return kPowerPcFaultRegisters;
  if (family == kArm) return kArmFaultRegisters;
  return {};
}

}  // namespace

void get_cpu_family(uint64_t ti, cpu_family* family, cpu_core_kind* kind) {
  char text[64] = {};
  host_get_cpu_string(ti, text, sizeof text);
  *family = kUnknown;
  if (!text[0]) return;

  const Cpu cpu = gen_strprefix(text, "id") && is_hex_digit(text[2]) ? cpuByNumber(ti, text) : cpuByName(text);
  const bool vle = cpu.family == kPowerPc && host_target_regread(ti, "RAM_VLE", nullptr) != 0;
  *family = vle ? kPowerPcVle : cpu.family;
  *kind = cpu.kind;
}

Cpu identifyCpu(uint64_t ti) {
  Cpu cpu;
  get_cpu_family(ti, &cpu.family, &cpu.kind);
  return cpu;
}

void dump_fault_registers(uint64_t ti) {
  for (const char* name : faultRegistersOf(identifyCpu(ti).family)) {
    static_cast<void>(host_target_regread(ti, name, nullptr));
  }
}

bool is_hex_digit(char c) { return digitValue(c, 16) >= 0; }
