#include "services/flash/driver_api/current_server.h"

using namespace current_server;

namespace {

template <typename Sender>
void fetchBlockBytes(Sender sender, uint64_t bi, int32_t block, uint8_t* buffer, int32_t len, int32_t* bytes_copied) {
  ByteArrayField bytes;
  *bytes_copied = ask<uint32_t>(sender, bi, block, &bytes);
  copyElements(bytes, buffer, len);
}

}  // namespace

uint64_t host_get_ti(uint64_t bi) { return ask<uint64_t>(&Server::send_get_ti, bi); }

uint64_t host_get_bi(uint64_t ti, int32_t bank) { return ask<uint64_t>(&Server::send_get_bi, ti, bank); }

int32_t host_get_arch_info(uint64_t bi, uint32_t* words, int32_t n) {
  const auto answer = ask<U32ArrayField>(&Server::send_get_arch_info, bi);
  copyElements(answer, words, n);
  return std::clamp(n, 0, answer.count);
}

void host_set_arch_info(uint64_t bi, const uint32_t* words, int32_t n) {
  tell(&Server::send_set_arch_info, bi, U32ArrayField(words, n));
}

uint64_t host_get_base_address(uint64_t bi) { return askAddress(&Server::send_get_base_address, bi); }

void host_set_device_ports(uint64_t bi, int32_t device_width, int32_t chip_width) {
  tell(&Server::send_set_device_ports, bi, device_width, chip_width);
}

int32_t host_get_device_bits(uint64_t bi) { return ask<uint32_t>(&Server::send_get_device_bits, bi); }

int32_t host_get_chip_bits(uint64_t bi) { return ask<uint32_t>(&Server::send_get_chip_bits, bi); }

void host_set_erased_val(uint64_t bi, int32_t e_val) {
  tell(&Server::send_set_erased_val, bi, static_cast<uint8_t>(e_val));
}

void host_set_ebr(uint64_t bi, int32_t i, uint32_t offset, int32_t first_block, int32_t block_count,
                  uint32_t block_size, int32_t valid, int32_t page_bytes) {
  tell(&Server::send_set_ebr, bi, i, offset, first_block, block_count, block_size, static_cast<uint8_t>(valid),
       page_bytes);
}

void host_mark_bank_setup(uint64_t bi) { tell(&Server::send_mark_bank_setup, bi); }

bool host_is_bank_setup(uint64_t bi) { return ask<bool>(&Server::send_is_bank_setup, bi); }

void host_bank_clear(uint64_t bi) { tell(&Server::send_bank_clear, bi); }

bool host_is_shadow_bank(uint64_t bi) { return ask<bool>(&Server::send_is_shadow_bank, bi); }

bool host_unlock_blocks_enabled(uint64_t bi) { return ask<bool>(&Server::send_unlock_blocks_enabled, bi); }

uint32_t host_f2_device_size(uint64_t bi) { return ask<uint32_t>(&Server::send_f2_device_size, bi); }

uint16_t host_f2_block_count(uint64_t bi) { return ask<uint16_t>(&Server::send_f2_block_count, bi); }

uint32_t host_f2_block_offset(uint64_t bi, int32_t block) {
  return ask<uint32_t>(&Server::send_f2_block_offset, bi, block);
}

uint64_t host_f2_block_address(uint64_t bi, int32_t block) {
  return askAddress(&Server::send_f2_block_address, bi, block);
}

uint32_t host_f2_block_size(uint64_t bi, int32_t block) {
  return ask<uint32_t>(&Server::send_f2_block_size, bi, block);
}

bool host_f2_block_valid(uint64_t bi, int32_t block) { return ask<bool>(&Server::send_f2_block_valid, bi, block); }

uint16_t host_get_page_bytes(uint64_t bi, int32_t block) {
  return static_cast<uint16_t>(ask<uint32_t>(&Server::send_get_page_bytes, bi, block));
}

bool host_block_touched(uint64_t bi, int32_t block) { return ask<bool>(&Server::send_block_touched, bi, block); }

uint32_t host_get_block_erase_timeout_s(uint64_t bi) {
  return ask<uint32_t>(&Server::send_get_block_erase_timeout_s, bi);
}

void host_set_block_erase_timeout_s(uint64_t bi, uint32_t timeout_s) {
  tell(&Server::send_set_block_erase_timeout_s, bi, timeout_s);
}

void host_start_block_timer(uint64_t bi, int32_t block) { tell(&Server::send_start_block_timer, bi, block); }

int32_t host_get_timed_block(uint64_t bi) { return ask<uint32_t>(&Server::send_get_timed_block, bi); }

uint32_t host_block_erase_elapsed_s(uint64_t bi, int32_t block) {
  return ask<uint32_t>(&Server::send_block_erase_elapsed_s, bi, block);
}

void host_get_block_buffer(uint64_t bi, int32_t block, uint8_t* buffer, int32_t len, int32_t* bytes_copied) {
  fetchBlockBytes(&Server::send_get_block_buffer, bi, block, buffer, len, bytes_copied);
}

void host_set_block_buffer(uint64_t bi, int32_t block, const uint8_t* data, int32_t len, int32_t* bytes_copied) {
  *bytes_copied = ask<uint32_t>(&Server::send_set_block_buffer, bi, block, ByteArrayField(data, len));
}

void host_get_blank_map(uint64_t bi, int32_t block, uint8_t* buffer, int32_t len, int32_t* bytes_copied) {
  fetchBlockBytes(&Server::send_get_blank_map, bi, block, buffer, len, bytes_copied);
}
