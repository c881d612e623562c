/*
 * Plays the debugger behind the host calls. `answer` looks a call up by name in one table merged
 * from four groups, and the handler reads the call's fields, changes the bank records or the
 * target, and writes its reply. A `TargetFault` becomes an error reply, whereas an unknown call,
 * bank handle or missing field escapes as another exception. Banks must be added with `addBank`
 * before a call can name them, as their handles are derived from their positions.
 */
#include "host/debugger.h"

#include <algorithm>
#include <ctime>

namespace sim {
namespace {

// A handle is this plus the bank's index, so the third bank has 0xBA00000002. `bank` subtracts it
// again.
constexpr uint64_t kFirstBankHandle = 0xBA00000000;
constexpr uint32_t kTargetError = 0x2A;

// Register names are matched in lower case. The `unsigned char` matters because `tolower` is
// undefined for negative values. A null name throws.
std::string registerName(const Fields& in) {
  std::string name = in.string("regname").value();
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

Body einfo(uint32_t id, const std::optional<std::string>& text) {
  return Body().structure("einfo", Body().u32("id", id).string("str", text));
}

// For replies that hand back a stored buffer: its contents, then how many bytes that was.
void copyOut(const Bytes& buffer, Body& out) { out.counted("buffer", buffer).u32("bytes_copied", buffer.size()); }

}  // namespace

// The names come out sorted, as the table is a map. No debugger is needed, so a host can offer
// them while it is still being constructed.
std::vector<std::string> Debugger::callNames() {
  std::vector<std::string> names;
  for (const auto& [name, handler] : handlers()) names.push_back(name);
  return names;
}

// A wrong target handle throws instead of giving an error reply; `print_string` is exempt from
// that check. When a handler faults, whatever it had written to `out` is discarded, though its
// earlier effects on the target remain.
Body Debugger::answer(const std::string& call, const Fields& fields) {
  if (fields.has("ti") && fields.number("ti") != kTargetHandle && call != "print_string") {
    throw std::runtime_error(call + " names an unknown target");
  }
  Body out;
  try {
    handlers().at(call)(*this, fields, out);
  } catch (const TargetFault& fault) {
    return failure(fields, fault.what());
  }
  // The presence of "einfo_set" decides whether the record is sent, not its value. On success the
  // record is zero and comes first, except for `target_readarray8`, where it comes last.
  if (!fields.has("einfo_set")) return out;
  return call == "target_readarray8" ? out.append(einfo(0, {})) : einfo(0, {}).append(out);
}

// Three outcomes: an empty reply if the call has no "einfo_set", a zero record if that field is 0,
// and otherwise the error id with `text`.
Body Debugger::failure(const Fields& fields, const std::string& text) {
  if (!fields.has("einfo_set")) return {};
  return fields.number("einfo_set") ? einfo(kTargetError, text) : einfo(0, {});
}

// The returned reference survives later additions, because a deque does not move its elements when
// it grows at the end.
Bank& Debugger::addBank(uint64_t base) {
  Bank& bank = banks_.emplace_back();
  // The new bank is already counted, so the first gets number 0.
  bank.number = banks_.size() - 1;
  bank.handle = kFirstBankHandle + bank.number;
  bank.base = base;
  return bank;
}

void Debugger::download(uint64_t address, const Bytes& data) {
  for (const uint8_t byte : data) target_.write(address++, 1, byte);
}

Bytes Debugger::upload(uint64_t address, size_t bytes) {
  Bytes data(bytes);
  for (uint8_t& byte : data) byte = target_.read(address++, 1);
  return data;
}

// A handle that belongs to no bank makes `at` throw `out_of_range`, also when the subtraction
// wraps below zero.
Bank& Debugger::bank(const Fields& in) { return banks_.at(in.number("bi") - kFirstBankHandle); }

// Alignment is checked once, before anything is written: address 0x1002 fails for 4-byte elements
// but passes for 2-byte ones. Later addresses keep the alignment, since each step is one element.
// If a write throws midway, the elements before it are already in the target.
void Debugger::writeArray(const Fields& in, unsigned element_bytes) {
  uint64_t address = in.address("address");
  if (address % element_bytes != 0) throw TargetFault("Unaligned write");
  for (const uint32_t element : in.counted<uint32_t>("data")) {
    target_.write(address, element_bytes, element);
    address += element_bytes;
  }
}

// `agent` is the structure nested in the call. The target gets only the breakpoint addresses,
// without their ids.
void Debugger::run(const Fields& agent) {
  std::vector<uint64_t> addresses;
  for (const auto& [id, address] : breakpoints) addresses.push_back(address);
  target_.run(agent.address("start_addr"), addresses, agent.number("timeout_ms"));
}

// Built on first use and then shared by all debuggers, which is why handlers get the debugger as
// an argument. `merge` leaves an existing key alone, so if two groups had the same name, the
// earlier group's handler would win.
const Debugger::Handlers& Debugger::handlers() {
  static const Handlers all = [] {
    Handlers merged = bankHandlers();
    merged.merge(blockHandlers());
    merged.merge(targetHandlers());
    merged.merge(probeHandlers());
    return merged;
  }();
  return all;
}

// A handler sees the debugger as `d`, the call's fields as `in` and its reply as `out`.
#define HANDLER(name, ...)                                                      \
  {                                                                             \
#name, []([[maybe_unused]] Debugger & d, [[maybe_unused]] const Fields& in, \
              [[maybe_unused]] Body& out) { __VA_ARGS__; }                      \
  }

// A handler with several steps separates them with commas, which become comma operators and so run
// from left to right.
Debugger::Handlers Debugger::bankHandlers() {
  // `get_bi` takes a bank's index, while the others that look up a bank take its handle. `get_ti`
  // looks the bank up only so that an unknown handle throws.
  return {
      HANDLER(bank_clear, d.bank(in).blocks.clear()),
      HANDLER(get_arch_info, out.counted("arch_info", d.bank(in).arch_info)),
      HANDLER(get_base_address, out.address("base_address", d.bank(in).base)),
      HANDLER(get_bi, out.u64("bi", d.banks_.at(in.number("bank")).handle)),
      HANDLER(get_block_erase_timeout_s, out.u32("timeout_s", d.bank(in).erase_timeout_s)),
      HANDLER(get_chip_bits, out.u32("chip_bits", d.bank(in).chip_bits)),
      HANDLER(get_device_bits, out.u32("device_bits", d.bank(in).device_bits)),
      HANDLER(get_ti, d.bank(in), out.u64("ti", kTargetHandle)),
      HANDLER(is_bank_setup, out.u32("setup", d.bank(in).set_up)),
      HANDLER(is_shadow_bank, out.u32("shadow", false)),
      HANDLER(mark_bank_setup, d.bank(in).set_up = true),
      HANDLER(set_arch_info, d.bank(in).arch_info = in.counted<uint32_t>("arch_info")),
      HANDLER(set_block_erase_timeout_s, d.bank(in).erase_timeout_s = in.number("timeout_s")),
      HANDLER(set_device_ports, d.bank(in).device_bits = in.number("device_width"),
              d.bank(in).chip_bits = in.number("chip_width")),
      HANDLER(set_erased_val, d.bank(in).erased_value = in.number("e_val")),
      HANDLER(unlock_blocks_enabled, out.u32("unlock", true)),
  };
}

Debugger::Handlers Debugger::blockHandlers() {
  // These helpers are static so that the handlers, which capture nothing, can use them.
  static constexpr auto blockOf = [](Debugger& d, const Fields& in) { return d.bank(in).block(in.number("block")); };
  // The size is the end of the last block: one at offset 0x3000 with 0x1000 bytes gives 0x4000.
  // This relies on blocks being numbered from 0 without gaps, in order of offset.
  static constexpr auto sizeOf = [](const Bank& bank) {
    const Block last = bank.block(bank.blocks.size() - 1);
    return last.offset + last.bytes;
  };
  // Describes a run of equal blocks, and successive calls can add further runs. With first_block
  // 4, offset 0x10000 and block_size 0x4000, the step i = 2 sets block 6 at 0x18000. A block
  // number used before gets the new values.
  static constexpr auto addRegion = [](Bank& bank, const Fields& in) {
    const auto u32 = [&](const char* field) { return static_cast<uint32_t>(in.number(field)); };
    for (uint32_t i = 0; i < u32("block_count"); ++i) {
      bank.blocks[u32("first_block") + i] = {u32("offset") + i * u32("block_size"), u32("block_size"),
                                             u32("valid") != 0, u32("page_bytes")};
    }
  };
  // The block timer counts whole seconds, as `time` does, and a bank has just one: starting it for
  // another block replaces both the block and the start time.
  return {
      HANDLER(block_erase_elapsed_s, out.u32("elapsed_s", std::time(nullptr) - d.bank(in).timer_start)),
      HANDLER(block_touched, out.u32("touched", d.bank(in).block_buffers.contains(in.number("block")))),
      HANDLER(f2_block_address, out.address("address", d.bank(in).addressOf(in.number("block")))),
      HANDLER(f2_block_count, out.u32("count", d.bank(in).blocks.size())),
      HANDLER(f2_block_offset, out.u32("offset", blockOf(d, in).offset)),
      HANDLER(f2_block_size, out.u32("size", blockOf(d, in).bytes)),
      HANDLER(f2_block_valid, out.u32("valid", blockOf(d, in).valid)),
      HANDLER(f2_device_size, out.u32("size", sizeOf(d.bank(in)))),
      HANDLER(get_blank_map, copyOut(d.bank(in).blank_maps[in.number("block")], out)),
      HANDLER(get_block_buffer, copyOut(d.bank(in).block_buffers[in.number("block")], out)),
      HANDLER(get_page_bytes, out.u32("page_bytes", blockOf(d, in).page_bytes)),
      HANDLER(get_timed_block, out.u32("block", d.bank(in).timed_block)),
      HANDLER(set_block_buffer, d.bank(in).block_buffers[in.number("block")] = in.counted<uint8_t>("buffer"),
              out.u32("bytes_copied", in["buffer"].number("count"))),
      HANDLER(set_ebr, addRegion(d.bank(in), in)),
      HANDLER(start_block_timer, d.bank(in).timed_block = in.number("block"),
              d.bank(in).timer_start = std::time(nullptr)),
  };
}

// `target_pad_addr32` extends the sign: 0x80001000 becomes 0xFFFFFFFF80001000, while 0x1000 stays
// as it is. Null strings are taken as empty. `set_big_endian` changes the target's own facts, so
// `is_big_endian` reports the new value afterwards.
Debugger::Handlers Debugger::targetHandlers() {
  return {
      HANDLER(get_agent_start_addr, out.address("addr", d.target_.facts().ram_start)),
      HANDLER(get_block_alignment, out.u32("block_alignment", 4)),
      HANDLER(get_cpu_string, out.string("cpu_string", d.target_.facts().cpu)),
      HANDLER(get_target_ram_bytes, out.u32("bytes", d.target_.facts().ram_bytes)),
      HANDLER(is_big_endian, out.u32("big_endian", d.target_.facts().big_endian)),
      HANDLER(log_message, d.log.push_back(in.string("str").value_or(""))),
      HANDLER(print_string, d.console += (in.number("error") ? "!" : "") + in.string("str").value_or("")),
      HANDLER(set_big_endian, d.target_.facts().big_endian = in.number("big_endian")),
      HANDLER(set_status_message, d.status = in.string("status").value_or("")),
      HANDLER(svc_flash_version, out.u32("version", d.flash_version)),
      HANDLER(target_pad_addr32, out.address("address", static_cast<int32_t>(in.number("addr32")))),
      HANDLER(target_ptr_bits, out.u32("bits", 32)),
  };
}

// Widths arrive in bits and are passed on in bytes, so 32 becomes 4. Breakpoint ids start at 1 and
// are not reused after a clear; clearing an unknown id does nothing.
Debugger::Handlers Debugger::probeHandlers() {
  return {
      HANDLER(target_clear_bp, d.breakpoints.erase(in.number("bpid"))),
      HANDLER(target_read, out.u64("val", d.target_.read(in.address("address"), in.number("bits") / 8))),
      HANDLER(target_readarray8, out.counted("data", d.upload(in.address("address"), in.number("size")))),
      HANDLER(target_regread, out.u64("val", d.target_.readRegister(registerName(in)))),
      HANDLER(target_regwrite, d.target_.writeRegister(registerName(in), in.number("data"))),
      HANDLER(target_run, d.run(in["agent"])),
      HANDLER(target_set_bp, d.breakpoints[++d.last_breakpoint_] = in.address("address"),
              out.u32("id", d.last_breakpoint_)),
      HANDLER(target_write, d.target_.write(in.address("address"), in.number("bits") / 8, in.number("data"))),
      HANDLER(target_writearray8, d.writeArray(in, 1)),
      HANDLER(target_writearray16, d.writeArray(in, 2)),
      HANDLER(target_writearray32, d.writeArray(in, 4)),
  };
}

}  // namespace sim
