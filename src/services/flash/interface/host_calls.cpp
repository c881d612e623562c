#include "services/flash/interface/address_field.h"
#include "services/flash/interface/flashdriver_server_impl.h"
#include "services/flash/interface/message_tables.h"
#include "shared/stp_transport/marshalling/call.h"
#include "shared/stp_transport/marshalling/text_body.h"

// A row of the send table, found by its name when this file is compiled.
struct FlashDriver_server_Impl::HostCall {
  consteval HostCall(const char* name) : row(rowIndex(FlashDriver_sendTable, name)) {}

  int row = 0;
};

template <typename... Fields>
void FlashDriver_server_Impl::call(HostCall message, RetryHandler* rt, STPError* err, const Fields&... fields) {
  STPCall(this, message.row, rt, err).exchange<TextBody>(STPFlag::kWantsReply | STPFlag::kExclusiveWait, fields...);
}

void FlashDriver_server_Impl::send_bank_clear(uint64_t bi, RetryHandler* rt, STPError* err) {
  call("bank_clear", rt, err, in("bi", bi));
}

void FlashDriver_server_Impl::send_block_erase_elapsed_s(uint64_t bi, uint32_t block, uint32_t* elapsed_s,
                                                         RetryHandler* rt, STPError* err) {
  call("block_erase_elapsed_s", rt, err, in("bi", bi), in("block", block), out("elapsed_s", elapsed_s));
}

void FlashDriver_server_Impl::send_block_touched(uint64_t bi, uint32_t block, bool* touched, RetryHandler* rt,
                                                 STPError* err) {
  call("block_touched", rt, err, in("bi", bi), in("block", block), out("touched", touched));
}

void FlashDriver_server_Impl::send_f2_block_address(uint64_t bi, uint32_t block, gadr* address, RetryHandler* rt,
                                                    STPError* err) {
  call("f2_block_address", rt, err, in("bi", bi), in("block", block), out("address", address));
}

void FlashDriver_server_Impl::send_f2_block_count(uint64_t bi, uint16_t* count, RetryHandler* rt, STPError* err) {
  call("f2_block_count", rt, err, in("bi", bi), out("count", count));
}

void FlashDriver_server_Impl::send_f2_block_offset(uint64_t bi, uint32_t block, uint32_t* offset, RetryHandler* rt,
                                                   STPError* err) {
  call("f2_block_offset", rt, err, in("bi", bi), in("block", block), out("offset", offset));
}

void FlashDriver_server_Impl::send_f2_block_size(uint64_t bi, uint32_t block, uint32_t* size, RetryHandler* rt,
                                                 STPError* err) {
  call("f2_block_size", rt, err, in("bi", bi), in("block", block), out("size", size));
}

void FlashDriver_server_Impl::send_f2_block_valid(uint64_t bi, uint32_t block, bool* valid, RetryHandler* rt,
                                                  STPError* err) {
  call("f2_block_valid", rt, err, in("bi", bi), in("block", block), out("valid", valid));
}

void FlashDriver_server_Impl::send_f2_device_size(uint64_t bi, uint32_t* size, RetryHandler* rt, STPError* err) {
  call("f2_device_size", rt, err, in("bi", bi), out("size", size));
}

void FlashDriver_server_Impl::send_get_agent_start_addr(uint64_t ti, gadr* addr, RetryHandler* rt, STPError* err) {
  call("get_agent_start_addr", rt, err, in("ti", ti), out("addr", addr));
}

void FlashDriver_server_Impl::send_get_arch_info(uint64_t bi, U32ArrayField* arch_info, RetryHandler* rt,
                                                 STPError* err) {
  call("get_arch_info", rt, err, in("bi", bi), out("arch_info", arch_info));
}

void FlashDriver_server_Impl::send_get_base_address(uint64_t bi, gadr* base_address, RetryHandler* rt, STPError* err) {
  call("get_base_address", rt, err, in("bi", bi), out("base_address", base_address));
}

void FlashDriver_server_Impl::send_get_bi(uint64_t ti, uint32_t bank, uint64_t* bi, RetryHandler* rt, STPError* err) {
  call("get_bi", rt, err, in("ti", ti), in("bank", bank), out("bi", bi));
}

void FlashDriver_server_Impl::send_get_blank_map(uint64_t bi, uint32_t block, ByteArrayField* buffer,
                                                 uint32_t* bytes_copied, RetryHandler* rt, STPError* err) {
  call("get_blank_map", rt, err, in("bi", bi), in("block", block), out("buffer", buffer),
       out("bytes_copied", bytes_copied));
}

void FlashDriver_server_Impl::send_get_block_alignment(uint64_t ti, uint32_t* block_alignment, RetryHandler* rt,
                                                       STPError* err) {
  call("get_block_alignment", rt, err, in("ti", ti), out("block_alignment", block_alignment));
}

void FlashDriver_server_Impl::send_get_block_buffer(uint64_t bi, uint32_t block, ByteArrayField* buffer,
                                                    uint32_t* bytes_copied, RetryHandler* rt, STPError* err) {
  call("get_block_buffer", rt, err, in("bi", bi), in("block", block), out("buffer", buffer),
       out("bytes_copied", bytes_copied));
}

void FlashDriver_server_Impl::send_get_block_erase_timeout_s(uint64_t bi, uint32_t* timeout_s, RetryHandler* rt,
                                                             STPError* err) {
  call("get_block_erase_timeout_s", rt, err, in("bi", bi), out("timeout_s", timeout_s));
}

void FlashDriver_server_Impl::send_get_chip_bits(uint64_t bi, uint32_t* chip_bits, RetryHandler* rt, STPError* err) {
  call("get_chip_bits", rt, err, in("bi", bi), out("chip_bits", chip_bits));
}

void FlashDriver_server_Impl::send_get_cpu_string(uint64_t ti, char** cpu_string, RetryHandler* rt, STPError* err) {
  call("get_cpu_string", rt, err, in("ti", ti), out("cpu_string", cpu_string));
}

void FlashDriver_server_Impl::send_get_device_bits(uint64_t bi, uint32_t* device_bits, RetryHandler* rt,
                                                   STPError* err) {
  call("get_device_bits", rt, err, in("bi", bi), out("device_bits", device_bits));
}

void FlashDriver_server_Impl::send_get_page_bytes(uint64_t bi, uint32_t block, uint32_t* page_bytes, RetryHandler* rt,
                                                  STPError* err) {
  call("get_page_bytes", rt, err, in("bi", bi), in("block", block), out("page_bytes", page_bytes));
}

void FlashDriver_server_Impl::send_get_target_ram_bytes(uint64_t ti, uint32_t* bytes, RetryHandler* rt, STPError* err) {
  call("get_target_ram_bytes", rt, err, in("ti", ti), out("bytes", bytes));
}

void FlashDriver_server_Impl::send_get_ti(uint64_t bi, uint64_t* ti, RetryHandler* rt, STPError* err) {
  call("get_ti", rt, err, in("bi", bi), out("ti", ti));
}

void FlashDriver_server_Impl::send_get_timed_block(uint64_t bi, uint32_t* block, RetryHandler* rt, STPError* err) {
  call("get_timed_block", rt, err, in("bi", bi), out("block", block));
}

void FlashDriver_server_Impl::send_is_bank_setup(uint64_t bi, bool* setup, RetryHandler* rt, STPError* err) {
  call("is_bank_setup", rt, err, in("bi", bi), out("setup", setup));
}

void FlashDriver_server_Impl::send_is_big_endian(uint64_t ti, bool* big_endian, RetryHandler* rt, STPError* err) {
  call("is_big_endian", rt, err, in("ti", ti), out("big_endian", big_endian));
}

void FlashDriver_server_Impl::send_is_shadow_bank(uint64_t bi, bool* shadow, RetryHandler* rt, STPError* err) {
  call("is_shadow_bank", rt, err, in("bi", bi), out("shadow", shadow));
}

void FlashDriver_server_Impl::send_log_message(uint64_t ti, const char* str, RetryHandler* rt, STPError* err) {
  call("log_message", rt, err, in("ti", ti), in("str", str));
}

void FlashDriver_server_Impl::send_mark_bank_setup(uint64_t bi, RetryHandler* rt, STPError* err) {
  call("mark_bank_setup", rt, err, in("bi", bi));
}

void FlashDriver_server_Impl::send_print_string(uint64_t ti, uint32_t bank, const char* str, uint8_t error,
                                                uint8_t verbose_only, RetryHandler* rt, STPError* err) {
  call("print_string", rt, err, in("ti", ti), in("bank", bank), in("str", str), in("error", error),
       in("verbose_only", verbose_only));
}

void FlashDriver_server_Impl::send_set_arch_info(uint64_t bi, const U32ArrayField& arch_info, RetryHandler* rt,
                                                 STPError* err) {
  call("set_arch_info", rt, err, in("bi", bi), in("arch_info", arch_info));
}

void FlashDriver_server_Impl::send_set_big_endian(uint64_t ti, uint8_t big_endian, RetryHandler* rt, STPError* err) {
  call("set_big_endian", rt, err, in("ti", ti), in("big_endian", big_endian));
}

void FlashDriver_server_Impl::send_set_block_buffer(uint64_t bi, uint32_t block, const ByteArrayField& buffer,
                                                    uint32_t* bytes_copied, RetryHandler* rt, STPError* err) {
  call("set_block_buffer", rt, err, in("bi", bi), in("block", block), in("buffer", buffer),
       out("bytes_copied", bytes_copied));
}

void FlashDriver_server_Impl::send_set_block_erase_timeout_s(uint64_t bi, uint32_t timeout_s, RetryHandler* rt,
                                                             STPError* err) {
  call("set_block_erase_timeout_s", rt, err, in("bi", bi), in("timeout_s", timeout_s));
}

void FlashDriver_server_Impl::send_set_device_ports(uint64_t bi, uint32_t device_width, uint32_t chip_width,
                                                    RetryHandler* rt, STPError* err) {
  call("set_device_ports", rt, err, in("bi", bi), in("device_width", device_width), in("chip_width", chip_width));
}

void FlashDriver_server_Impl::send_set_ebr(uint64_t bi, uint32_t i, uint32_t offset, uint32_t first_block,
                                           uint32_t block_count, uint32_t block_size, uint8_t valid,
                                           uint32_t page_bytes, RetryHandler* rt, STPError* err) {
  call("set_ebr", rt, err, in("bi", bi), in("i", i), in("offset", offset), in("first_block", first_block),
       in("block_count", block_count), in("block_size", block_size), in("valid", valid), in("page_bytes", page_bytes));
}

void FlashDriver_server_Impl::send_set_erased_val(uint64_t bi, uint32_t e_val, RetryHandler* rt, STPError* err) {
  call("set_erased_val", rt, err, in("bi", bi), in("e_val", e_val));
}

void FlashDriver_server_Impl::send_set_status_message(const char* status, RetryHandler* rt, STPError* err) {
  call("set_status_message", rt, err, in("status", status));
}

void FlashDriver_server_Impl::send_start_block_timer(uint64_t bi, uint32_t block, RetryHandler* rt, STPError* err) {
  call("start_block_timer", rt, err, in("bi", bi), in("block", block));
}

void FlashDriver_server_Impl::send_svc_flash_version(uint32_t* version, RetryHandler* rt, STPError* err) {
  call("svc_flash_version", rt, err, out("version", version));
}

void FlashDriver_server_Impl::send_target_clear_bp(uint64_t ti, uint32_t bpid, RetryHandler* rt, STPError* err) {
  call("target_clear_bp", rt, err, in("ti", ti), in("bpid", bpid));
}

void FlashDriver_server_Impl::send_target_pad_addr32(uint64_t ti, uint32_t addr32, gadr* address, RetryHandler* rt,
                                                     STPError* err) {
  call("target_pad_addr32", rt, err, in("ti", ti), in("addr32", addr32), out("address", address));
}

void FlashDriver_server_Impl::send_target_ptr_bits(uint64_t ti, uint8_t einfo_set, EInfoField* einfo, uint32_t* bits,
                                                   RetryHandler* rt, STPError* err) {
  call("target_ptr_bits", rt, err, in("ti", ti), in("einfo_set", einfo_set), out("einfo", einfo), out("bits", bits));
}

void FlashDriver_server_Impl::send_target_read(uint64_t ti, gadr address, uint8_t bits, uint8_t einfo_set,
                                               EInfoField* einfo, uint64_t* val, RetryHandler* rt, STPError* err) {
  call("target_read", rt, err, in("ti", ti), in("address", address), in("bits", bits), in("einfo_set", einfo_set),
       out("einfo", einfo), out("val", val));
}

void FlashDriver_server_Impl::send_target_readarray8(uint64_t ti, gadr address, uint32_t size, ByteArrayField* data,
                                                     uint8_t einfo_set, EInfoField* einfo, RetryHandler* rt,
                                                     STPError* err) {
  call("target_readarray8", rt, err, in("ti", ti), in("address", address), in("size", size), out("data", data),
       in("einfo_set", einfo_set), out("einfo", einfo));
}

void FlashDriver_server_Impl::send_target_regread(uint64_t ti, const char* regname, uint8_t einfo_set,
                                                  EInfoField* einfo, uint64_t* val, RetryHandler* rt, STPError* err) {
  call("target_regread", rt, err, in("ti", ti), in("regname", regname), in("einfo_set", einfo_set), out("einfo", einfo),
       out("val", val));
}

void FlashDriver_server_Impl::send_target_regwrite(uint64_t ti, const char* regname, uint64_t data, uint8_t is_addr,
                                                   uint8_t einfo_set, EInfoField* einfo, RetryHandler* rt,
                                                   STPError* err) {
  call("target_regwrite", rt, err, in("ti", ti), in("regname", regname), in("data", data), in("is_addr", is_addr),
       in("einfo_set", einfo_set), out("einfo", einfo));
}

void FlashDriver_server_Impl::send_target_run(uint64_t ti, const AgentField& agent, uint8_t einfo_set,
                                              EInfoField* einfo, RetryHandler* rt, STPError* err) {
  call("target_run", rt, err, in("ti", ti), in("agent", agent), in("einfo_set", einfo_set), out("einfo", einfo));
}

void FlashDriver_server_Impl::send_target_set_bp(uint64_t ti, gadr address, uint32_t bits, uint8_t einfo_set,
                                                 EInfoField* einfo, uint32_t* id, RetryHandler* rt, STPError* err) {
  call("target_set_bp", rt, err, in("ti", ti), in("address", address), in("bits", bits), in("einfo_set", einfo_set),
       out("einfo", einfo), out("id", id));
}

void FlashDriver_server_Impl::send_target_write(uint64_t ti, gadr address, uint8_t bits, uint64_t data,
                                                uint8_t einfo_set, EInfoField* einfo, RetryHandler* rt, STPError* err) {
  call("target_write", rt, err, in("ti", ti), in("address", address), in("bits", bits), in("data", data),
       in("einfo_set", einfo_set), out("einfo", einfo));
}

void FlashDriver_server_Impl::send_target_writearray16(uint64_t ti, gadr address, const U16ArrayField& data,
                                                       uint8_t instructions, uint8_t blockwrite, uint8_t einfo_set,
                                                       EInfoField* einfo, RetryHandler* rt, STPError* err) {
  call("target_writearray16", rt, err, in("ti", ti), in("address", address), in("data", data),
       in("instructions", instructions), in("blockwrite", blockwrite), in("einfo_set", einfo_set), out("einfo", einfo));
}

void FlashDriver_server_Impl::send_target_writearray32(uint64_t ti, gadr address, const U32ArrayField& data,
                                                       uint8_t instructions, uint8_t blockwrite, uint8_t einfo_set,
                                                       EInfoField* einfo, RetryHandler* rt, STPError* err) {
  call("target_writearray32", rt, err, in("ti", ti), in("address", address), in("data", data),
       in("instructions", instructions), in("blockwrite", blockwrite), in("einfo_set", einfo_set), out("einfo", einfo));
}

void FlashDriver_server_Impl::send_target_writearray8(uint64_t ti, gadr address, const ByteArrayField& data,
                                                      uint8_t instructions, uint8_t blockwrite, uint8_t einfo_set,
                                                      EInfoField* einfo, RetryHandler* rt, STPError* err) {
  call("target_writearray8", rt, err, in("ti", ti), in("address", address), in("data", data),
       in("instructions", instructions), in("blockwrite", blockwrite), in("einfo_set", einfo_set), out("einfo", einfo));
}

void FlashDriver_server_Impl::send_unlock_blocks_enabled(uint64_t bi, bool* unlock, RetryHandler* rt, STPError* err) {
  call("unlock_blocks_enabled", rt, err, in("bi", bi), out("unlock", unlock));
}
