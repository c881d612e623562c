#pragma once

#include "shared/stp_transport/marshalling/message_table.h"

// The messages of the FlashDriver interface. In a format, %num% and %lnum% are 32-bit and 64-bit numbers, %str% is a
// string and {} an address. "|" stands before the first field of the reply; fields of the request may follow it.

// What the host asks of the driver.
inline constexpr STPMessageTableEntry FlashDriver_receiveTable[] = {
    {"asynchronous_erase", "bi:%lnum% | async:%num% ", 0, STPRowFlag::kExpectsReply},
    {"blank_map",
     "bi:%lnum% block:%num% page_bytes:%num% | map:{count:%num% data:*(count)[%num%] } map_bytes:%num% "
     "einfo_set:%num% einfo:{id:%num% str:%str% } ",
     1, STPRowFlag::kExpectsReply},
    {"block_crc", "bi:%lnum% block:%num% einfo_set:%num% | einfo:{id:%num% str:%str% } crc:%lnum% ", 2,
     STPRowFlag::kExpectsReply},
    {"block_erase_done", "bi:%lnum% block:%num% einfo_set:%num% | einfo:{id:%num% str:%str% } done:%num% ", 3,
     STPRowFlag::kExpectsReply},
    {"block_erased", "bi:%lnum% block:%num% einfo_set:%num% | einfo:{id:%num% str:%str% } erased:%num% ", 4,
     STPRowFlag::kExpectsReply},
    {"copy_to_flash",
     "bi:%lnum% block:%num% buf_start_addr:{} buf_end_addr:{} flash_start_addr:{} einfo_set:%num% | "
     "einfo:{id:%num% str:%str% } ",
     5, STPRowFlag::kExpectsReply},
    {"detect", "base:{} bi:%lnum% | detected:%num% algorithms_selected:%num% geometry_selected:%num% option:%str% ", 6,
     STPRowFlag::kExpectsReply},
    {"driver_valid", "bi:%lnum% arch_info:{count:%num% data:*(count)[%num%] } | valid:%num% err_msg:%str% ", 7,
     STPRowFlag::kExpectsReply},
    {"driver_version", "bi:%lnum% | str:%str% size:%num% einfo_set:%num% einfo:{id:%num% str:%str% } ", 8,
     STPRowFlag::kExpectsReply},
    {"find_chip_in_db",
     "ti:%lnum% bank:%num% | device_detected:%num% algorithms_in:%num% geometry_in:%num% "
     "algorithms_selected:%num% geometry_selected:%num% userdir:%str% sitedir:%str% sitedefaultdir:%str% ",
     9, STPRowFlag::kExpectsReply},
    {"get_agent_size", "bi:%lnum% | size:%num% ", 10, STPRowFlag::kExpectsReply},
    {"get_detect_rank", "| rank:%num% ", 11, STPRowFlag::kExpectsReply},
    {"get_flash_type", "bi:%lnum% | ftype:%num% ", 12, STPRowFlag::kExpectsReply},
    {"program_direct",
     "bi:%lnum% block:%num% buffer:{count:%num% data:*(count)[%num%] } start_addr:{} einfo_set:%num% | "
     "einfo:{id:%num% str:%str% } ",
     13, STPRowFlag::kExpectsReply},
    {"read_array",
     "bi:%lnum% address:{} size:%num% | data:{count:%num% data:*(count)[%num%] } einfo_set:%num% einfo:{id:%num% "
     "str:%str% } ",
     14, STPRowFlag::kExpectsReply},
    {"reset", "bi:%lnum% block:%num% einfo_set:%num% | einfo:{id:%num% str:%str% } ", 15, STPRowFlag::kExpectsReply},
    {"start_block_erase", "bi:%lnum% block:%num% einfo_set:%num% | einfo:{id:%num% str:%str% } ", 16,
     STPRowFlag::kExpectsReply},
    {"verify",
     "bi:%lnum% block:%num% buffer:{count:%num% data:*(count)[%num%] } einfo_set:%num% | einfo:{id:%num% "
     "str:%str% } good:%num% ",
     17, STPRowFlag::kExpectsReply},
};
static_assert(isWellOrdered(FlashDriver_receiveTable));

// What the driver asks of the host.
inline constexpr STPMessageTableEntry FlashDriver_sendTable[] = {
    {"bank_clear", "bi:%lnum% ", 0, STPRowFlag::kExpectsReply},
    {"block_erase_elapsed_s", "bi:%lnum% block:%num% | elapsed_s:%num% ", 1, STPRowFlag::kExpectsReply},
    {"block_touched", "bi:%lnum% block:%num% | touched:%num% ", 2, STPRowFlag::kExpectsReply},
    {"f2_block_address", "bi:%lnum% block:%num% | address:{} ", 3, STPRowFlag::kExpectsReply},
    {"f2_block_count", "bi:%lnum% | count:%num% ", 4, STPRowFlag::kExpectsReply},
    {"f2_block_offset", "bi:%lnum% block:%num% | offset:%num% ", 5, STPRowFlag::kExpectsReply},
    {"f2_block_size", "bi:%lnum% block:%num% | size:%num% ", 6, STPRowFlag::kExpectsReply},
    {"f2_block_valid", "bi:%lnum% block:%num% | valid:%num% ", 7, STPRowFlag::kExpectsReply},
    {"f2_device_size", "bi:%lnum% | size:%num% ", 8, STPRowFlag::kExpectsReply},
    {"get_agent_start_addr", "ti:%lnum% | addr:{} ", 9, STPRowFlag::kExpectsReply},
    {"get_arch_info", "bi:%lnum% | arch_info:{count:%num% data:*(count)[%num%] } ", 10, STPRowFlag::kExpectsReply},
    {"get_base_address", "bi:%lnum% | base_address:{} ", 11, STPRowFlag::kExpectsReply},
    {"get_bi", "ti:%lnum% bank:%num% | bi:%lnum% ", 12, STPRowFlag::kExpectsReply},
    {"get_blank_map", "bi:%lnum% block:%num% | buffer:{count:%num% data:*(count)[%num%] } bytes_copied:%num% ", 13,
     STPRowFlag::kExpectsReply},
    {"get_block_alignment", "ti:%lnum% | block_alignment:%num% ", 14, STPRowFlag::kExpectsReply},
    {"get_block_buffer", "bi:%lnum% block:%num% | buffer:{count:%num% data:*(count)[%num%] } bytes_copied:%num% ", 15,
     STPRowFlag::kExpectsReply},
    {"get_block_erase_timeout_s", "bi:%lnum% | timeout_s:%num% ", 16, STPRowFlag::kExpectsReply},
    {"get_chip_bits", "bi:%lnum% | chip_bits:%num% ", 17, STPRowFlag::kExpectsReply},
    {"get_cpu_string", "ti:%lnum% | cpu_string:%str% ", 18, STPRowFlag::kExpectsReply},
    {"get_device_bits", "bi:%lnum% | device_bits:%num% ", 19, STPRowFlag::kExpectsReply},
    {"get_page_bytes", "bi:%lnum% block:%num% | page_bytes:%num% ", 20, STPRowFlag::kExpectsReply},
    {"get_target_ram_bytes", "ti:%lnum% | bytes:%num% ", 21, STPRowFlag::kExpectsReply},
    {"get_ti", "bi:%lnum% | ti:%lnum% ", 22, STPRowFlag::kExpectsReply},
    {"get_timed_block", "bi:%lnum% | block:%num% ", 23, STPRowFlag::kExpectsReply},
    {"is_bank_setup", "bi:%lnum% | setup:%num% ", 24, STPRowFlag::kExpectsReply},
    {"is_big_endian", "ti:%lnum% | big_endian:%num% ", 25, STPRowFlag::kExpectsReply},
    {"is_shadow_bank", "bi:%lnum% | shadow:%num% ", 26, STPRowFlag::kExpectsReply},
    {"log_message", "ti:%lnum% str:%str% ", 27, STPRowFlag::kExpectsReply},
    {"mark_bank_setup", "bi:%lnum% ", 28, STPRowFlag::kExpectsReply},
    {"print_string", "ti:%lnum% bank:%num% str:%str% error:%num% verbose_only:%num% ", 29, STPRowFlag::kExpectsReply},
    {"set_arch_info", "bi:%lnum% arch_info:{count:%num% data:*(count)[%num%] } ", 30, STPRowFlag::kExpectsReply},
    {"set_big_endian", "ti:%lnum% big_endian:%num% ", 31, STPRowFlag::kExpectsReply},
    {"set_block_buffer", "bi:%lnum% block:%num% buffer:{count:%num% data:*(count)[%num%] } | bytes_copied:%num% ", 32,
     STPRowFlag::kExpectsReply},
    {"set_block_erase_timeout_s", "bi:%lnum% timeout_s:%num% ", 33, STPRowFlag::kExpectsReply},
    {"set_device_ports", "bi:%lnum% device_width:%num% chip_width:%num% ", 34, STPRowFlag::kExpectsReply},
    {"set_ebr",
     "bi:%lnum% i:%num% offset:%num% first_block:%num% block_count:%num% block_size:%num% valid:%num% "
     "page_bytes:%num% ",
     35, STPRowFlag::kExpectsReply},
    {"set_erased_val", "bi:%lnum% e_val:%num% ", 36, STPRowFlag::kExpectsReply},
    {"set_status_message", "status:%str% ", 37, STPRowFlag::kExpectsReply},
    {"start_block_timer", "bi:%lnum% block:%num% ", 38, STPRowFlag::kExpectsReply},
    {"svc_flash_version", "| version:%num% ", 39, STPRowFlag::kExpectsReply},
    {"target_clear_bp", "ti:%lnum% bpid:%num% ", 40, STPRowFlag::kExpectsReply},
    {"target_pad_addr32", "ti:%lnum% addr32:%num% | address:{} ", 41, STPRowFlag::kExpectsReply},
    {"target_ptr_bits", "ti:%lnum% einfo_set:%num% | einfo:{id:%num% str:%str% } bits:%num% ", 42,
     STPRowFlag::kExpectsReply},
    {"target_read", "ti:%lnum% address:{} bits:%num% einfo_set:%num% | einfo:{id:%num% str:%str% } val:%lnum% ", 43,
     STPRowFlag::kExpectsReply},
    {"target_readarray8",
     "ti:%lnum% address:{} size:%num% | data:{count:%num% data:*(count)[%num%] } einfo_set:%num% einfo:{id:%num% "
     "str:%str% } ",
     44, STPRowFlag::kExpectsReply},
    {"target_regread", "ti:%lnum% regname:%str% einfo_set:%num% | einfo:{id:%num% str:%str% } val:%lnum% ", 45,
     STPRowFlag::kExpectsReply},
    {"target_regwrite",
     "ti:%lnum% regname:%str% data:%lnum% is_addr:%num% einfo_set:%num% | einfo:{id:%num% str:%str% } ", 46,
     STPRowFlag::kExpectsReply},
    {"target_run",
     "ti:%lnum% agent:{start_addr:{} finish_addr:{} agent_size:%num% safe_begin:{} safe_length:%num% "
     "wait_cycle_begin_off:%num% wait_cycle_size:%num% timeout_ms:%num% } einfo_set:%num% | einfo:{id:%num% "
     "str:%str% } ",
     47, STPRowFlag::kExpectsReply},
    {"target_set_bp", "ti:%lnum% address:{} bits:%num% einfo_set:%num% | einfo:{id:%num% str:%str% } id:%num% ", 48,
     STPRowFlag::kExpectsReply},
    {"target_write", "ti:%lnum% address:{} bits:%num% data:%lnum% einfo_set:%num% | einfo:{id:%num% str:%str% } ", 49,
     STPRowFlag::kExpectsReply},
    {"target_writearray16",
     "ti:%lnum% address:{} data:{count:%num% data:*(count)[%num%] } instructions:%num% blockwrite:%num% "
     "einfo_set:%num% | einfo:{id:%num% str:%str% } ",
     50, STPRowFlag::kExpectsReply},
    {"target_writearray32",
     "ti:%lnum% address:{} data:{count:%num% data:*(count)[%num%] } instructions:%num% blockwrite:%num% "
     "einfo_set:%num% | einfo:{id:%num% str:%str% } ",
     51, STPRowFlag::kExpectsReply},
    {"target_writearray8",
     "ti:%lnum% address:{} data:{count:%num% data:*(count)[%num%] } instructions:%num% blockwrite:%num% "
     "einfo_set:%num% | einfo:{id:%num% str:%str% } ",
     52, STPRowFlag::kExpectsReply},
    {"unlock_blocks_enabled", "bi:%lnum% | unlock:%num% ", 53, STPRowFlag::kExpectsReply},
};
static_assert(isWellOrdered(FlashDriver_sendTable));
