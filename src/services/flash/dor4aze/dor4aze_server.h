#pragma once

#include "services/flash/flashdriver_server.h"
#include "services/servicerouter_proxy/hosting/service_factory.h"

// The DOR4AZE driver as the FlashDriver interface sees it. It keeps nothing between requests: what it knows of a bank
// is in the host's `dor4aze_arch_info` record.
class DOR4AZEFlash_Server : public FlashDriver_Server {
 public:
  using FlashDriver_Server::FlashDriver_Server;

  void detect(gadr base, uint64_t bi, bool* detected, bool* algorithms_selected, bool* geometry_selected,
              const char* option) override;
  void get_detect_rank(int32_t* rank) override;
  void start_block_erase(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo) override;
  void block_erase_done(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo, bool* done) override;
  void copy_to_flash(uint64_t bi, int32_t block, gadr buf_start_addr, gadr buf_end_addr, gadr flash_start_addr,
                     bool einfo_set, EInfoField* einfo) override;
  void program_direct(uint64_t bi, int32_t block, const ByteArrayField* buffer, gadr start_addr, bool einfo_set,
                      EInfoField* einfo) override;
  void verify(uint64_t bi, int32_t block, const ByteArrayField* buffer, bool einfo_set, EInfoField* einfo,
              bool* good) override;
  void reset(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo) override;
  void asynchronous_erase(uint64_t bi, bool* async) override;
  void driver_valid(uint64_t bi, const U32ArrayField* arch_info, bool* valid, char** err_msg) override;
  void get_flash_type(uint64_t bi, int32_t* ftype) override;
  void driver_version(uint64_t bi, char** str, int32_t size, bool einfo_set, EInfoField* einfo) override;
  void find_chip_in_db(uint64_t ti, int32_t bank, bool* device_detected, bool algorithms_in, bool geometry_in,
                       bool* algorithms_selected, bool* geometry_selected, const char* userdir, const char* sitedir,
                       const char* sitedefaultdir) override;
  void get_agent_size(uint64_t bi, int32_t* size) override;
  void block_crc(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo, uint64_t* crc) override;
  void read_array(uint64_t bi, gadr address, int32_t size, ByteArrayField* data, bool einfo_set,
                  EInfoField* einfo) override;
  void block_erased(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo, bool* erased) override;
  void blank_map(uint64_t bi, int32_t block, int32_t page_bytes, ByteArrayField* map, int32_t map_bytes, bool einfo_set,
                 EInfoField* einfo) override;

 protected:
  void onDisconnect() override {}
};

// The library has one, which the host finds by the name "dor4azeFlash_so".
class DOR4AZEFlash_ServiceFactory : public ServiceFactory {
 public:
  DOR4AZEFlash_ServiceFactory()
      : ServiceFactory(isSharedObject ? "dor4azeFlash_so" : "dor4azeFlash", kUnlimited, /*register_globally=*/true) {}

 protected:
  STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) override {
    return new DOR4AZEFlash_Server(transport, local_rn, remote_rn);
  }
};
