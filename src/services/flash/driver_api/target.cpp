#include <cstring>
#include <string_view>

#include "services/flash/driver_api/current_server.h"
#include "shared/format/printf.h"
#include "shared/stp_transport/transport/stp_error.h"
#include "shared/text/ascii.h"

using namespace current_server;

namespace {

// As much of the text as fits, always terminated; null is the empty text.
void copyText(const char* text, char* buffer, int32_t size) {
  if (size <= 0) return;
  const std::string_view kept = viewOf(text, size - 1);
  std::memcpy(buffer, kept.data(), kept.size());
  buffer[kept.size()] = '\0';
}

// Collects the two ways in which a call on the target can fail, and reports to the caller's record when it ends.
class HostCallOutcome {
 public:
  explicit HostCallOutcome(einfo* error) : error_(error) {}
  HostCallOutcome(const HostCallOutcome&) = delete;
  HostCallOutcome& operator=(const HostCallOutcome&) = delete;

  ~HostCallOutcome() {
    if (!error_) return;
    error_->id = exchange.failed() ? EInfoId::kFailed : verdict.id;
    copyText(exchange.failed() ? exchange.message : verdict.str.get(), error_->str, sizeof error_->str);
  }

  // The "einfo_set" field.
  uint8_t wanted() const { return error_ != nullptr; }

  bool succeeded() const { return !exchange.failed() && verdict.id == EInfoId::kSuccess; }

  EInfoField verdict;  // what the host said
  STPError exchange;   // why it said nothing

 private:
  einfo* error_ = nullptr;
};

// A call whose inputs are followed by "einfo_set" and "einfo".
template <typename Sender, typename... Inputs>
void tellChecked(einfo* error, Sender sender, const Inputs&... inputs) {
  HostCallOutcome outcome(error);
  (server().*sender)(inputs..., outcome.wanted(), &outcome.verdict, nullptr, &outcome.exchange);
}

// The same with one output behind them.
template <typename Result, typename Sender, typename... Inputs>
Result askChecked(einfo* error, Sender sender, const Inputs&... inputs) {
  HostCallOutcome outcome(error);
  Result result{};
  (server().*sender)(inputs..., outcome.wanted(), &outcome.verdict, &result, nullptr, &outcome.exchange);
  return result;
}

}  // namespace

int32_t host_get_block_alignment(uint64_t ti) { return ask<uint32_t>(&Server::send_get_block_alignment, ti); }

uint64_t host_get_agent_start_addr(uint64_t ti) { return askAddress(&Server::send_get_agent_start_addr, ti); }

uint32_t host_get_target_ram_bytes(uint64_t ti) { return ask<uint32_t>(&Server::send_get_target_ram_bytes, ti); }

void host_get_cpu_string(uint64_t ti, char* buf, int32_t len) {
  const OwnedString cpu(ask<char*>(&Server::send_get_cpu_string, ti));
  if (len > 0) std::memset(buf, 0, len);  // the host's buffer is padded with NULs
  copyText(cpu.get(), buf, len);
}

void host_set_big_endian(uint64_t ti, int32_t big_endian) {
  tell(&Server::send_set_big_endian, ti, static_cast<uint8_t>(big_endian));
}

bool host_is_big_endian(uint64_t ti) { return ask<bool>(&Server::send_is_big_endian, ti); }

int32_t host_target_ptr_bits(uint64_t ti, einfo* error) {
  return askChecked<uint32_t>(error, &Server::send_target_ptr_bits, ti);
}

uint64_t host_target_pad_addr32(uint64_t ti, uint64_t address) {
  const gadr plain = gadr_from_u64(address);
  const uint64_t padded = askAddress(&Server::send_target_pad_addr32, ti, plain.lo);
  return plain.hi == 0 && gadr_from_u64(padded).hi == UINT32_MAX ? padded : address;
}

uint64_t host_target_read(uint64_t ti, uint64_t address, uint8_t bits, einfo* error) {
  return askChecked<uint64_t>(error, &Server::send_target_read, ti, gadr_from_u64(address), bits);
}

void host_target_write(uint64_t ti, uint64_t address, uint8_t bits, uint64_t data, einfo* error) {
  tellChecked(error, &Server::send_target_write, ti, gadr_from_u64(address), bits, data);
}

void host_target_readarray8(uint64_t ti, uint64_t address, uint8_t* buffer, int32_t size, einfo* error) {
  HostCallOutcome outcome(error);
  ByteArrayField bytes;
  server().send_target_readarray8(ti, gadr_from_u64(address), size, &bytes, outcome.wanted(), &outcome.verdict, nullptr,
                                  &outcome.exchange);
  copyElements(bytes, buffer, size);
  // The rest of the buffer holds whatever it held, which must not pass for the target's memory.
  if (outcome.succeeded() && bytes.count < size) {
    outcome.verdict = {EInfoId::kFailed,
                       OwnedString(gen_asprintf("Target read returned %d of %d bytes", bytes.count, size))};
  }
}

void host_target_writearray8(uint64_t ti, uint64_t address, const uint8_t* data, int32_t n, uint8_t instructions,
                             uint8_t blockwrite, einfo* error) {
  tellChecked(error, &Server::send_target_writearray8, ti, gadr_from_u64(address), ByteArrayField(data, n),
              instructions, blockwrite);
}

void host_target_writearray16(uint64_t ti, uint64_t address, const uint16_t* data, int32_t n, uint8_t instructions,
                              uint8_t blockwrite, einfo* error) {
  tellChecked(error, &Server::send_target_writearray16, ti, gadr_from_u64(address), U16ArrayField(data, n),
              instructions, blockwrite);
}

void host_target_writearray32(uint64_t ti, uint64_t address, const uint32_t* data, int32_t n, uint8_t instructions,
                              uint8_t blockwrite, einfo* error) {
  tellChecked(error, &Server::send_target_writearray32, ti, gadr_from_u64(address), U32ArrayField(data, n),
              instructions, blockwrite);
}

uint64_t host_target_regread(uint64_t ti, const char* regname, einfo* error) {
  return askChecked<uint64_t>(error, &Server::send_target_regread, ti, regname);
}

void host_target_regwrite(uint64_t ti, const char* regname, uint64_t data, uint8_t is_addr, einfo* error) {
  tellChecked(error, &Server::send_target_regwrite, ti, regname, data, is_addr);
}

uint32_t host_target_set_bp(uint64_t ti, uint64_t address, uint8_t bits, einfo* error) {
  return askChecked<uint32_t>(error, &Server::send_target_set_bp, ti, gadr_from_u64(address), bits);
}

void host_target_clear_bp(uint64_t ti, int32_t bpid) { tell(&Server::send_target_clear_bp, ti, bpid); }

void host_target_run(uint64_t ti, const target_agent* agent, einfo* error) {
  const AgentField field = {.start_addr = gadr_from_u64(agent->start_addr),
                            .finish_addr = gadr_from_u64(agent->finish_addr),
                            .agent_size = agent->agent_size,
                            .safe_begin = gadr_from_u64(agent->safe_begin),
                            .safe_length = agent->safe_length,
                            .wait_cycle_begin_off = agent->wait_cycle_begin_off,
                            .wait_cycle_size = agent->wait_cycle_size,
                            .timeout_ms = agent->timeout_ms};
  tellChecked(error, &Server::send_target_run, ti, field);
}
