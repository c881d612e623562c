#include "services/flash/driver_api/current_server.h"
#include "shared/stp_transport/transport/stp_error.h"

using namespace current_server;

namespace {

constexpr uint64_t kNoTarget = 0;
constexpr int32_t kNoBank = -1;
constexpr int32_t kFirstVersion = 1;

}  // namespace

int32_t host_svc_flash_version() {
  uint32_t version = 0;
  STPError outcome;
  server().send_svc_flash_version(&version, nullptr, &outcome);
  return outcome.code == STPError::kUnsupportedMessage ? kFirstVersion : static_cast<int32_t>(version);
}

void host_print_string(uint64_t ti, int32_t bank, const char* str, uint8_t error, uint8_t verbose_only) {
  tell(&Server::send_print_string, ti, bank, str, error, verbose_only);
}

void host_print_string_nobank(uint64_t ti, uint8_t error, const char* str, uint8_t verbose_only) {
  host_print_string(ti, kNoBank, str, error, verbose_only);
}

void host_print_message(const char* str) {
  host_print_string(kNoTarget, kNoBank, str, /*error=*/0, /*verbose_only=*/0);
}

void host_set_status_message(const char* str) { tell(&Server::send_set_status_message, str); }

void host_log_message(uint64_t ti, const char* str) { tell(&Server::send_log_message, ti, str); }
