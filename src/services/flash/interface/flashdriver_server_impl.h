#pragma once

#include <cstdint>

#include "services/flash/gadr/gadr.h"
#include "services/flash/interface/agent_field.h"
#include "services/flash/interface/array_field.h"
#include "services/flash/interface/einfo_field.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"

// The driver's end of the FlashDriver interface: the host's requests become calls of the operations, and the senders
// call the host. `bi` names a flash bank and `ti` a target; the host chooses both.
class FlashDriver_server_Impl : public STPSpecClass {
 public:
  static constexpr int kLocalRN = 2;
  static constexpr int kRemoteRN = 1;

  // The operations that a driver supplies (requests.cpp calls them). Outputs start as 0, null or empty, and all go into
  // the reply. A string output is taken over and freed; a string input may be null. `einfo_set` says whether the host
  // wants `einfo` filled. An operation may be entered again while it waits for the host.

  virtual void detect(gadr base, uint64_t bi, bool* detected, bool* algorithms_selected, bool* geometry_selected,
                      const char* option) = 0;
  virtual void get_detect_rank(int32_t* rank) = 0;
  virtual void start_block_erase(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo) = 0;
  virtual void block_erase_done(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo, bool* done) = 0;
  virtual void copy_to_flash(uint64_t bi, int32_t block, gadr buf_start_addr, gadr buf_end_addr, gadr flash_start_addr,
                             bool einfo_set, EInfoField* einfo) = 0;
  virtual void program_direct(uint64_t bi, int32_t block, const ByteArrayField* buffer, gadr start_addr, bool einfo_set,
                              EInfoField* einfo) = 0;
  virtual void verify(uint64_t bi, int32_t block, const ByteArrayField* buffer, bool einfo_set, EInfoField* einfo,
                      bool* good) = 0;
  virtual void reset(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo) = 0;
  virtual void asynchronous_erase(uint64_t bi, bool* async) = 0;
  virtual void driver_valid(uint64_t bi, const U32ArrayField* arch_info, bool* valid, char** err_msg) = 0;
  virtual void get_flash_type(uint64_t bi, int32_t* ftype) = 0;
  virtual void driver_version(uint64_t bi, char** str, int32_t size, bool einfo_set, EInfoField* einfo) = 0;
  virtual void find_chip_in_db(uint64_t ti, int32_t bank, bool* device_detected, bool algorithms_in, bool geometry_in,
                               bool* algorithms_selected, bool* geometry_selected, const char* userdir,
                               const char* sitedir, const char* sitedefaultdir) = 0;
  virtual void get_agent_size(uint64_t bi, int32_t* size) = 0;
  virtual void block_crc(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo, uint64_t* crc) = 0;
  virtual void read_array(uint64_t bi, gadr address, int32_t size, ByteArrayField* data, bool einfo_set,
                          EInfoField* einfo) = 0;
  virtual void block_erased(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo, bool* erased) = 0;
  virtual void blank_map(uint64_t bi, int32_t block, int32_t page_bytes, ByteArrayField* map, int32_t map_bytes,
                         bool einfo_set, EInfoField* einfo) = 0;

  // The host calls (host_calls.cpp); drivers use them through driver_api.h. Each waits for the reply, with `rt` or else
  // with the endpoint's own handler, and tells in `err`, if given, why none came. Outputs are reset first, except that
  // an address keeps its value until there is a reply. The caller frees a string output.

  void send_bank_clear(uint64_t bi, RetryHandler* rt, STPError* err);
  void send_block_erase_elapsed_s(uint64_t bi, uint32_t block, uint32_t* elapsed_s, RetryHandler* rt, STPError* err);
  void send_block_touched(uint64_t bi, uint32_t block, bool* touched, RetryHandler* rt, STPError* err);
  void send_f2_block_address(uint64_t bi, uint32_t block, gadr* address, RetryHandler* rt, STPError* err);
  void send_f2_block_count(uint64_t bi, uint16_t* count, RetryHandler* rt, STPError* err);
  void send_f2_block_offset(uint64_t bi, uint32_t block, uint32_t* offset, RetryHandler* rt, STPError* err);
  void send_f2_block_size(uint64_t bi, uint32_t block, uint32_t* size, RetryHandler* rt, STPError* err);
  void send_f2_block_valid(uint64_t bi, uint32_t block, bool* valid, RetryHandler* rt, STPError* err);
  void send_f2_device_size(uint64_t bi, uint32_t* size, RetryHandler* rt, STPError* err);
  void send_get_agent_start_addr(uint64_t ti, gadr* addr, RetryHandler* rt, STPError* err);
  void send_get_arch_info(uint64_t bi, U32ArrayField* arch_info, RetryHandler* rt, STPError* err);
  void send_get_base_address(uint64_t bi, gadr* base_address, RetryHandler* rt, STPError* err);
  void send_get_bi(uint64_t ti, uint32_t bank, uint64_t* bi, RetryHandler* rt, STPError* err);
  void send_get_blank_map(uint64_t bi, uint32_t block, ByteArrayField* buffer, uint32_t* bytes_copied, RetryHandler* rt,
                          STPError* err);
  void send_get_block_alignment(uint64_t ti, uint32_t* block_alignment, RetryHandler* rt, STPError* err);
  void send_get_block_buffer(uint64_t bi, uint32_t block, ByteArrayField* buffer, uint32_t* bytes_copied,
                             RetryHandler* rt, STPError* err);
  void send_get_block_erase_timeout_s(uint64_t bi, uint32_t* timeout_s, RetryHandler* rt, STPError* err);
  void send_get_chip_bits(uint64_t bi, uint32_t* chip_bits, RetryHandler* rt, STPError* err);
  void send_get_cpu_string(uint64_t ti, char** cpu_string, RetryHandler* rt, STPError* err);
  void send_get_device_bits(uint64_t bi, uint32_t* device_bits, RetryHandler* rt, STPError* err);
  void send_get_page_bytes(uint64_t bi, uint32_t block, uint32_t* page_bytes, RetryHandler* rt, STPError* err);
  void send_get_target_ram_bytes(uint64_t ti, uint32_t* bytes, RetryHandler* rt, STPError* err);
  void send_get_ti(uint64_t bi, uint64_t* ti, RetryHandler* rt, STPError* err);
  void send_get_timed_block(uint64_t bi, uint32_t* block, RetryHandler* rt, STPError* err);
  void send_is_bank_setup(uint64_t bi, bool* setup, RetryHandler* rt, STPError* err);
  void send_is_big_endian(uint64_t ti, bool* big_endian, RetryHandler* rt, STPError* err);
  void send_is_shadow_bank(uint64_t bi, bool* shadow, RetryHandler* rt, STPError* err);
  void send_log_message(uint64_t ti, const char* str, RetryHandler* rt, STPError* err);
  void send_mark_bank_setup(uint64_t bi, RetryHandler* rt, STPError* err);
  void send_print_string(uint64_t ti, uint32_t bank, const char* str, uint8_t error, uint8_t verbose_only,
                         RetryHandler* rt, STPError* err);
  void send_set_arch_info(uint64_t bi, const U32ArrayField& arch_info, RetryHandler* rt, STPError* err);
  void send_set_big_endian(uint64_t ti, uint8_t big_endian, RetryHandler* rt, STPError* err);
  void send_set_block_buffer(uint64_t bi, uint32_t block, const ByteArrayField& buffer, uint32_t* bytes_copied,
                             RetryHandler* rt, STPError* err);
  void send_set_block_erase_timeout_s(uint64_t bi, uint32_t timeout_s, RetryHandler* rt, STPError* err);
  void send_set_device_ports(uint64_t bi, uint32_t device_width, uint32_t chip_width, RetryHandler* rt, STPError* err);
  void send_set_ebr(uint64_t bi, uint32_t i, uint32_t offset, uint32_t first_block, uint32_t block_count,
                    uint32_t block_size, uint8_t valid, uint32_t page_bytes, RetryHandler* rt, STPError* err);
  void send_set_erased_val(uint64_t bi, uint32_t e_val, RetryHandler* rt, STPError* err);
  void send_set_status_message(const char* status, RetryHandler* rt, STPError* err);
  void send_start_block_timer(uint64_t bi, uint32_t block, RetryHandler* rt, STPError* err);
  void send_svc_flash_version(uint32_t* version, RetryHandler* rt, STPError* err);
  void send_target_clear_bp(uint64_t ti, uint32_t bpid, RetryHandler* rt, STPError* err);
  void send_target_pad_addr32(uint64_t ti, uint32_t addr32, gadr* address, RetryHandler* rt, STPError* err);
  void send_target_ptr_bits(uint64_t ti, uint8_t einfo_set, EInfoField* einfo, uint32_t* bits, RetryHandler* rt,
                            STPError* err);
  void send_target_read(uint64_t ti, gadr address, uint8_t bits, uint8_t einfo_set, EInfoField* einfo, uint64_t* val,
                        RetryHandler* rt, STPError* err);
  void send_target_readarray8(uint64_t ti, gadr address, uint32_t size, ByteArrayField* data, uint8_t einfo_set,
                              EInfoField* einfo, RetryHandler* rt, STPError* err);
  void send_target_regread(uint64_t ti, const char* regname, uint8_t einfo_set, EInfoField* einfo, uint64_t* val,
                           RetryHandler* rt, STPError* err);
  void send_target_regwrite(uint64_t ti, const char* regname, uint64_t data, uint8_t is_addr, uint8_t einfo_set,
                            EInfoField* einfo, RetryHandler* rt, STPError* err);
  void send_target_run(uint64_t ti, const AgentField& agent, uint8_t einfo_set, EInfoField* einfo, RetryHandler* rt,
                       STPError* err);
  void send_target_set_bp(uint64_t ti, gadr address, uint32_t bits, uint8_t einfo_set, EInfoField* einfo, uint32_t* id,
                          RetryHandler* rt, STPError* err);
  void send_target_write(uint64_t ti, gadr address, uint8_t bits, uint64_t data, uint8_t einfo_set, EInfoField* einfo,
                         RetryHandler* rt, STPError* err);
  void send_target_writearray16(uint64_t ti, gadr address, const U16ArrayField& data, uint8_t instructions,
                                uint8_t blockwrite, uint8_t einfo_set, EInfoField* einfo, RetryHandler* rt,
                                STPError* err);
  void send_target_writearray32(uint64_t ti, gadr address, const U32ArrayField& data, uint8_t instructions,
                                uint8_t blockwrite, uint8_t einfo_set, EInfoField* einfo, RetryHandler* rt,
                                STPError* err);
  void send_target_writearray8(uint64_t ti, gadr address, const ByteArrayField& data, uint8_t instructions,
                               uint8_t blockwrite, uint8_t einfo_set, EInfoField* einfo, RetryHandler* rt,
                               STPError* err);
  void send_unlock_blocks_enabled(uint64_t bi, bool* unlock, RetryHandler* rt, STPError* err);

 protected:
  FlashDriver_server_Impl();
  ~FlashDriver_server_Impl() override = default;

  void onDisconnect() override {}
  int defaultLocalRN() override { return kLocalRN; }
  int defaultRemoteRN() override { return kRemoteRN; }

  // Runs the operation that a request names, and fills the reply. An unknown request is ignored.
  void handleAsciiMessage(STPReceivedMessage* msg, STPMessage* reply, int id) override;

 private:
  struct HostCall;

  template <typename... Fields>
  void call(HostCall message, RetryHandler* rt, STPError* err, const Fields&... fields);
};
