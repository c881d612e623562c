#include "services/flash/interface/address_field.h"
#include "services/flash/interface/flashdriver_server_impl.h"
#include "services/flash/interface/message_tables.h"
#include "shared/stp_transport/marshalling/dispatch.h"
#include "shared/stp_transport/marshalling/text_body.h"

namespace {

consteval int idOf(const char* request) { return rowIndex(FlashDriver_receiveTable, request); }

}  // namespace

FlashDriver_server_Impl::FlashDriver_server_Impl()
    : STPSpecClass({.group_name = "FlashDriver",
                    .negotiate_name = "server",
                    .version_stamp = "1",
                    .receive_table = FlashDriver_receiveTable,
                    .send_table = FlashDriver_sendTable}) {}

void FlashDriver_server_Impl::handleAsciiMessage(STPReceivedMessage* msg, STPMessage* reply, int id) {
  int name_length = 0;
  const char* name = stp_ascii_get_word_next(msg, &name_length);
  if (id == kNoMessageId) id = msgIdByName(name, name_length);

  using Self = FlashDriver_server_Impl;
  const STPRequest<TextBody, Self> request(this, id, msg, reply);
  switch (id) {
    case idOf("asynchronous_erase"): return request.serve(&Self::asynchronous_erase, "bi", "async");
    case idOf("blank_map"):
      return request.serve(&Self::blank_map, "bi", "block", "page_bytes", "map", "map_bytes", "einfo_set", "einfo");
    case idOf("block_crc"): return request.serve(&Self::block_crc, "bi", "block", "einfo_set", "einfo", "crc");
    case idOf("block_erase_done"):
      return request.serve(&Self::block_erase_done, "bi", "block", "einfo_set", "einfo", "done");
    case idOf("block_erased"): return request.serve(&Self::block_erased, "bi", "block", "einfo_set", "einfo", "erased");
    case idOf("copy_to_flash"):
      return request.serve(&Self::copy_to_flash, "bi", "block", "buf_start_addr", "buf_end_addr", "flash_start_addr",
                           "einfo_set", "einfo");
    case idOf("detect"):
      return request.serve(&Self::detect, "base", "bi", "detected", "algorithms_selected", "geometry_selected",
                           "option");
    case idOf("driver_valid"): return request.serve(&Self::driver_valid, "bi", "arch_info", "valid", "err_msg");
    case idOf("driver_version"): return request.serve(&Self::driver_version, "bi", "str", "size", "einfo_set", "einfo");
    case idOf("find_chip_in_db"):
      return request.serve(&Self::find_chip_in_db, "ti", "bank", "device_detected", "algorithms_in", "geometry_in",
                           "algorithms_selected", "geometry_selected", "userdir", "sitedir", "sitedefaultdir");
    case idOf("get_agent_size"): return request.serve(&Self::get_agent_size, "bi", "size");
    case idOf("get_detect_rank"): return request.serve(&Self::get_detect_rank, "rank");
    case idOf("get_flash_type"): return request.serve(&Self::get_flash_type, "bi", "ftype");
    case idOf("program_direct"):
      return request.serve(&Self::program_direct, "bi", "block", "buffer", "start_addr", "einfo_set", "einfo");
    case idOf("read_array"):
      return request.serve(&Self::read_array, "bi", "address", "size", "data", "einfo_set", "einfo");
    case idOf("reset"): return request.serve(&Self::reset, "bi", "block", "einfo_set", "einfo");
    case idOf("start_block_erase"): return request.serve(&Self::start_block_erase, "bi", "block", "einfo_set", "einfo");
    case idOf("verify"): return request.serve(&Self::verify, "bi", "block", "buffer", "einfo_set", "einfo", "good");
  }
}
