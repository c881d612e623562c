#include "services/flash/dor4aze/dor4aze_server.h"

#include "services/flash/dor4aze/agent_runner.h"
#include "services/flash/dor4aze/blank_check.h"
#include "services/flash/dor4aze/block_crc.h"
#include "services/flash/dor4aze/chip_db.h"
#include "services/flash/dor4aze/detect.h"
#include "services/flash/dor4aze/erase.h"
#include "services/flash/dor4aze/flash_type.h"
#include "services/flash/dor4aze/program.h"
#include "services/flash/dor4aze/ram_check.h"
#include "services/flash/dor4aze/verify.h"
#include "shared/core/scope_guard.h"
#include "shared/text/duplicate.h"

namespace {

constexpr int32_t kDetectRank = 60;
constexpr int32_t kLargestMapBytes = 1 << 20;

DOR4AZEFlash_ServiceFactory factory;

void report(EInfoField* reply, int32_t id, const char* text) {
  reply->id = id;
  reply->str.reset(gen_strdup(text));
}

// One request at work: the driver API uses its server, and its error goes into the reply if the host asked for that.
class Operation {
 public:
  explicit Operation(FlashDriver_server_Impl* server, bool einfo_set = false, EInfoField* reply = nullptr)
      : current_(current_flash_server, server), reply_(einfo_set ? reply : nullptr) {}
  ~Operation() {
    if (reply_) report(reply_, error_.id, error_.str);
  }

  einfo* error() { return reply_ ? &error_ : nullptr; }

 private:
  ScopedValue<FlashDriver_server_Impl*> current_;
  EInfoField* reply_;
  einfo error_;
};

}  // namespace

void DOR4AZEFlash_Server::get_detect_rank(int32_t* rank) { *rank = kDetectRank; }
void DOR4AZEFlash_Server::get_flash_type(uint64_t, int32_t* ftype) { *ftype = dor4aze_flash_type(); }
void DOR4AZEFlash_Server::get_agent_size(uint64_t, int32_t* size) { *size = kAgentAreaBytes; }
void DOR4AZEFlash_Server::asynchronous_erase(uint64_t, bool* async) { *async = false; }

void DOR4AZEFlash_Server::detect(gadr base, uint64_t bi, bool* detected, bool* algorithms_selected,
                                 bool* geometry_selected, const char* option) {
  const Operation operation(this);
  *detected = dor4aze_detect(base.lo, bi, algorithms_selected, geometry_selected, option);
}

void DOR4AZEFlash_Server::find_chip_in_db(uint64_t ti, int32_t bank, bool* device_detected, bool algorithms_in,
                                          bool geometry_in, bool* algorithms_selected, bool* geometry_selected,
                                          const char* userdir, const char* sitedir, const char* sitedefaultdir) {
  const Operation operation(this);
  *algorithms_selected = algorithms_in;
  *geometry_selected = geometry_in;
  dor4aze_find_chip_in_db(ti, bank, device_detected, algorithms_selected, geometry_selected, userdir, sitedir,
                          sitedefaultdir);
}

void DOR4AZEFlash_Server::driver_valid(uint64_t bi, const U32ArrayField*, bool* valid, char** err_msg) {
  const Operation operation(this);
  char text[kRamTextBytes] = {};
  *valid = dor4aze_check_ram(bi, text);
  *err_msg = gen_strdup(text);
}

void DOR4AZEFlash_Server::start_block_erase(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo) {
  Operation operation(this, einfo_set, einfo);
  dor4aze_erase_block(bi, block, operation.error());
}

void DOR4AZEFlash_Server::copy_to_flash(uint64_t bi, int32_t block, gadr buf_start_addr, gadr buf_end_addr,
                                        gadr flash_start_addr, bool einfo_set, EInfoField* einfo) {
  Operation operation(this, einfo_set, einfo);
  dor4aze_copy_to_flash(bi, block, gadr_to_u64(buf_start_addr), gadr_to_u64(buf_end_addr),
                        gadr_to_u64(flash_start_addr), operation.error());
}

void DOR4AZEFlash_Server::program_direct(uint64_t bi, int32_t block, const ByteArrayField* buffer, gadr start_addr,
                                         bool einfo_set, EInfoField* einfo) {
  Operation operation(this, einfo_set, einfo);
  dor4aze_program_direct(bi, block, buffer->data.get(), gadr_to_u64(start_addr), buffer->count, operation.error());
}

void DOR4AZEFlash_Server::verify(uint64_t bi, int32_t block, const ByteArrayField* buffer, bool einfo_set,
                                 EInfoField* einfo, bool* good) {
  Operation operation(this, einfo_set, einfo);
  *good = dor4aze_verify(bi, block, buffer->data.get(), buffer->count, operation.error());
}

void DOR4AZEFlash_Server::block_crc(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo, uint64_t* crc) {
  Operation operation(this, einfo_set, einfo);
  *crc = dor4aze_block_crc(bi, block, operation.error());
}

void DOR4AZEFlash_Server::block_erased(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo, bool* erased) {
  Operation operation(this, einfo_set, einfo);
  *erased = dor4aze_block_erased(bi, block, operation.error());
}

void DOR4AZEFlash_Server::blank_map(uint64_t bi, int32_t block, int32_t page_bytes, ByteArrayField* map,
                                    int32_t map_bytes, bool einfo_set, EInfoField* einfo) {
  Operation operation(this, einfo_set, einfo);
  if (map_bytes > kLargestMapBytes || !map->allocate(map_bytes)) {
    Outcome(operation.error())
        .fail(EInfoId::kBadRequest, "A blank map of %d bytes is not within 0 to %d", map_bytes, kLargestMapBytes);
    return;
  }
  dor4aze_blank_map(bi, block, page_bytes, map->data.get(), map_bytes, operation.error());
}

void DOR4AZEFlash_Server::block_erase_done(uint64_t, int32_t, bool einfo_set, EInfoField* einfo, bool*) {
  if (einfo_set) report(einfo, EInfoId::kUnimplemented, "Unimplemented driver function block erase done");
}

void DOR4AZEFlash_Server::reset(uint64_t, int32_t, bool einfo_set, EInfoField* einfo) {
  if (einfo_set) report(einfo, EInfoId::kUnimplemented, "Unimplemented driver function reset");
}

void DOR4AZEFlash_Server::driver_version(uint64_t, char**, int32_t, bool einfo_set, EInfoField* einfo) {
  if (einfo_set) report(einfo, EInfoId::kUnimplemented, "Unimplemented driver function version");
}

// Always reported, so that no host takes the empty data for the contents of flash.
void DOR4AZEFlash_Server::read_array(uint64_t, gadr, int32_t, ByteArrayField*, bool, EInfoField* einfo) {
  report(einfo, EInfoId::kUnimplemented, "Unimplemented driver function read array");
}
