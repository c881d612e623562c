#pragma once

#include <cstdint>

#include "services/flash/driver_api/einfo.h"
#include "services/flash/driver_api/target_agent.h"

// What a flash algorithm can ask of the debugger. Each function is one host call and returns when the host has
// answered; meanwhile the host may send further requests. `bi` names a flash bank and `ti` a target.
//
// A call that gets no answer yields 0, false or, for an address, kInvalidAddress, and copies nothing. An `error` record
// is always overwritten: with the host's verdict, or with EInfoId::kFailed and the reason why there is none. Without
// one (null), a failure goes unnoticed.

class FlashDriver_server_Impl;

// The connection that these functions use. A driver operation sets it while it runs and then puts the old value back.
extern FlashDriver_server_Impl* current_flash_server;

inline constexpr uint64_t kInvalidAddress = UINT64_MAX;

// The host's record of a bank (bank.cpp)

uint64_t host_get_ti(uint64_t bi);
uint64_t host_get_bi(uint64_t ti, int32_t bank);

// The driver's own state, which the host keeps for it. Getting leaves the words that the host lacks as they are, and
// returns how many it copied.
int32_t host_get_arch_info(uint64_t bi, uint32_t* words, int32_t n);
void host_set_arch_info(uint64_t bi, const uint32_t* words, int32_t n);

uint64_t host_get_base_address(uint64_t bi);
void host_set_device_ports(uint64_t bi, int32_t device_width, int32_t chip_width);
int32_t host_get_device_bits(uint64_t bi);
int32_t host_get_chip_bits(uint64_t bi);
void host_set_erased_val(uint64_t bi, int32_t e_val);  // its low byte

// Defines region `i` of the bank: a run of erase blocks of one size. Of `valid`, the low byte counts.
void host_set_ebr(uint64_t bi, int32_t i, uint32_t offset, int32_t first_block, int32_t block_count,
                  uint32_t block_size, int32_t valid, int32_t page_bytes);

void host_mark_bank_setup(uint64_t bi);
bool host_is_bank_setup(uint64_t bi);
void host_bank_clear(uint64_t bi);
bool host_is_shadow_bank(uint64_t bi);
bool host_unlock_blocks_enabled(uint64_t bi);

// The blocks of a bank (bank.cpp)

uint32_t host_f2_device_size(uint64_t bi);
uint16_t host_f2_block_count(uint64_t bi);
uint32_t host_f2_block_offset(uint64_t bi, int32_t block);
uint64_t host_f2_block_address(uint64_t bi, int32_t block);
uint32_t host_f2_block_size(uint64_t bi, int32_t block);
bool host_f2_block_valid(uint64_t bi, int32_t block);
uint16_t host_get_page_bytes(uint64_t bi, int32_t block);
bool host_block_touched(uint64_t bi, int32_t block);

// Seconds, as unsigned as the host's own figures.
uint32_t host_get_block_erase_timeout_s(uint64_t bi);
void host_set_block_erase_timeout_s(uint64_t bi, uint32_t timeout_s);
void host_start_block_timer(uint64_t bi, int32_t block);
int32_t host_get_timed_block(uint64_t bi);
uint32_t host_block_erase_elapsed_s(uint64_t bi, int32_t block);

// At most `len` bytes are copied. `*bytes_copied` is the host's own figure, which may say more.
void host_get_block_buffer(uint64_t bi, int32_t block, uint8_t* buffer, int32_t len, int32_t* bytes_copied);
void host_set_block_buffer(uint64_t bi, int32_t block, const uint8_t* data, int32_t len, int32_t* bytes_copied);
void host_get_blank_map(uint64_t bi, int32_t block, uint8_t* buffer, int32_t len, int32_t* bytes_copied);

// Facts about the target (target.cpp)

int32_t host_get_block_alignment(uint64_t ti);
uint64_t host_get_agent_start_addr(uint64_t ti);
uint32_t host_get_target_ram_bytes(uint64_t ti);
// Cut to fit `len` bytes, and padded with NULs.
void host_get_cpu_string(uint64_t ti, char* buf, int32_t len);
void host_set_big_endian(uint64_t ti, int32_t big_endian);
bool host_is_big_endian(uint64_t ti);
int32_t host_target_ptr_bits(uint64_t ti, einfo* error);
// A 32-bit address with ones above it, on a target that wants that; any other address comes back as it is.
uint64_t host_target_pad_addr32(uint64_t ti, uint64_t address);

// The target's memory and processor (target.cpp)

uint64_t host_target_read(uint64_t ti, uint64_t address, uint8_t bits, einfo* error);
void host_target_write(uint64_t ti, uint64_t address, uint8_t bits, uint64_t data, einfo* error);

// An answer with fewer than `size` bytes is a failure.
void host_target_readarray8(uint64_t ti, uint64_t address, uint8_t* buffer, int32_t size, einfo* error);

// `n` counts elements.
void host_target_writearray8(uint64_t ti, uint64_t address, const uint8_t* data, int32_t n, uint8_t instructions,
                             uint8_t blockwrite, einfo* error);
void host_target_writearray16(uint64_t ti, uint64_t address, const uint16_t* data, int32_t n, uint8_t instructions,
                              uint8_t blockwrite, einfo* error);
void host_target_writearray32(uint64_t ti, uint64_t address, const uint32_t* data, int32_t n, uint8_t instructions,
                              uint8_t blockwrite, einfo* error);

uint64_t host_target_regread(uint64_t ti, const char* regname, einfo* error);
void host_target_regwrite(uint64_t ti, const char* regname, uint64_t data, uint8_t is_addr, einfo* error);

// Returns the breakpoint's number, by which it is cleared.
uint32_t host_target_set_bp(uint64_t ti, uint64_t address, uint8_t bits, einfo* error);
void host_target_clear_bp(uint64_t ti, int32_t bpid);

// Lets the target run an agent that has been downloaded.
void host_target_run(uint64_t ti, const target_agent* agent, einfo* error);

// The debugger itself (debugger.cpp)

// 1 for a host that is too old to know the question.
int32_t host_svc_flash_version();

// Text for the user. A `bank` of -1 is no bank.
void host_print_string(uint64_t ti, int32_t bank, const char* str, uint8_t error, uint8_t verbose_only);
void host_print_string_nobank(uint64_t ti, uint8_t error, const char* str, uint8_t verbose_only);
void host_print_message(const char* str);
void host_set_status_message(const char* str);
void host_log_message(uint64_t ti, const char* str);
