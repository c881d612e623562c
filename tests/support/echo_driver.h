#pragma once

#include <functional>
#include <sstream>
#include <string>

#include "services/flash/driver_api/driver_api.h"
#include "services/flash/flashdriver_server.h"
#include "services/flash/flashdriver_service_factory.h"
#include "shared/core/scope_guard.h"
#include "shared/text/duplicate.h"

// A driver without a device. Each operation notes its inputs, runs `script` as the current server, and sets each of its
// outputs to a value of its own.
class EchoDriver : public FlashDriver_Server {
 public:
  using FlashDriver_Server::FlashDriver_Server;
  using FlashDriver_Server::idleRetryHandler;

  void detect(gadr base, uint64_t bi, bool* detected, bool*, bool* geometry, const char* option) override {
    run("detect", base, bi, option);
    *detected = *geometry = true;
  }
  void get_detect_rank(int32_t* rank) override {
    run("get_detect_rank");
    *rank = -60;
  }
  void start_block_erase(uint64_t bi, int32_t block, bool einfo_set, EInfoField* einfo) override {
    run("start_block_erase", bi, block, einfo_set);
    *einfo = {-1, OwnedString(gen_strdup("a \"b\"\n"))};
  }
  void block_erase_done(uint64_t bi, int32_t block, bool einfo_set, EInfoField*, bool* done) override {
    run("block_erase_done", bi, block, einfo_set);
    *done = true;
  }
  void copy_to_flash(uint64_t bi, int32_t block, gadr start, gadr end, gadr flash, bool einfo_set,
                     EInfoField*) override {
    run("copy_to_flash", bi, block, start, end, flash, einfo_set);
  }
  void program_direct(uint64_t bi, int32_t block, const ByteArrayField* buffer, gadr start, bool einfo_set,
                      EInfoField*) override {
    run("program_direct", bi, block, buffer, start, einfo_set);
  }
  void verify(uint64_t bi, int32_t block, const ByteArrayField* buffer, bool einfo_set, EInfoField*,
              bool* good) override {
    run("verify", bi, block, buffer, einfo_set);
    *good = true;
  }
  void reset(uint64_t bi, int32_t block, bool einfo_set, EInfoField*) override { run("reset", bi, block, einfo_set); }
  void asynchronous_erase(uint64_t bi, bool* async) override {
    run("asynchronous_erase", bi);
    *async = true;
  }
  void driver_valid(uint64_t bi, const U32ArrayField* arch_info, bool*, char** err_msg) override {
    run("driver_valid", bi, arch_info);
    *err_msg = gen_strdup("small");
  }
  void get_flash_type(uint64_t bi, int32_t* ftype) override {
    run("get_flash_type", bi);
    *ftype = 2;
  }
  void driver_version(uint64_t bi, char**, int32_t size, bool einfo_set, EInfoField*) override {
    run("driver_version", bi, size, einfo_set);
  }
  void find_chip_in_db(uint64_t ti, int32_t bank, bool*, bool algorithms_in, bool geometry_in, bool* algorithms, bool*,
                       const char* user, const char* site, const char* site_default) override {
    run("find_chip_in_db", ti, bank, algorithms_in, geometry_in, user, site, site_default);
    *algorithms = true;
  }
  void get_agent_size(uint64_t bi, int32_t* size) override {
    run("get_agent_size", bi);
    *size = 0x300;
  }
  void block_crc(uint64_t bi, int32_t block, bool einfo_set, EInfoField*, uint64_t* crc) override {
    run("block_crc", bi, block, einfo_set);
    *crc = 0x1'00001234;
  }
  void read_array(uint64_t bi, gadr address, int32_t size, ByteArrayField* data, bool einfo_set, EInfoField*) override {
    run("read_array", bi, address, size, einfo_set);
    const uint8_t bytes[] = {1, 0xfe};
    *data = {bytes, 2};
  }
  void block_erased(uint64_t bi, int32_t block, bool einfo_set, EInfoField*, bool* erased) override {
    run("block_erased", bi, block, einfo_set);
    *erased = true;
  }
  void blank_map(uint64_t bi, int32_t block, int32_t page_bytes, ByteArrayField* map, int32_t map_bytes, bool einfo_set,
                 EInfoField* einfo) override {
    run("blank_map", bi, block, page_bytes, map_bytes, einfo_set);
    if (!map->allocate(map_bytes)) einfo->id = EInfoId::kBadRequest;
  }

  // The latest operation and its inputs, with numbers in hexadecimal.
  std::string noted;
  std::function<void()> script = [] {};
  std::function<void()> on_destroy = [] {};

 protected:
  ~EchoDriver() override { on_destroy(); }

 private:
  static void show(std::ostream& out, const auto& number) { out << number; }
  static void show(std::ostream& out, gadr address) { out << '@' << gadr_to_u64(address); }
  static void show(std::ostream& out, const char* text) { out << (text ? text : "(null)"); }

  template <typename Element>
  static void show(std::ostream& out, const ArrayField<Element>* array) {
    out << '[';
    for (const uint32_t element : array->elements()) out << element << ',';
    out << ']';
  }

  void run(const char* name, const auto&... inputs) {
    std::ostringstream out;
    out << name << std::hex;
    (show(out << ' ', inputs), ...);
    noted = out.str();
    const ScopedValue current(current_flash_server, this);
    script();
  }
};

// While it lives, a host can ask for the service "echo".
class EchoService : public FlashDriver_ServerCreator {
 public:
  STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) override {
    return latest = new EchoDriver(transport, local_rn, remote_rn);
  }

  EchoDriver* latest = nullptr;

 private:
  FlashDriver_ServiceFactory factory_{this, "echo"};
};
