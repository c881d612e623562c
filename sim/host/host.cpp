/*
 * Joins a simulated debugger to a service connection and wraps the service's requests in typed
 * calls. Each wrapper builds the request's fields, waits in `Connection::request` and picks its
 * result from the reply. Host calls that arrive during the wait go to `answer`, where `on_call`
 * may alter the outcome before the debugger acts.
 */
#include "host/host.h"

namespace sim {
namespace {

// What is left out here is never offered in the negotiation, so the service gets no id for it.
std::vector<std::string> callsOtherThan(const std::set<std::string>& lacking) {
  std::vector<std::string> names = Debugger::callNames();
  std::erase_if(names, [&](const std::string& name) { return lacking.contains(name); });
  return names;
}

// The two requests name their first flag differently, hence `detected`; the other two flags have
// the same names in both.
Host::Selection selectionOf(const Fields& reply, std::string_view detected) {
  return {reply.number(detected) != 0, reply.number("algorithms_selected") != 0,
          reply.number("geometry_selected") != 0};
}

}  // namespace

// The debugger is declared before the connection and so is ready when the negotiation runs in the
// connection's constructor. It also outlives the connection, whose destructor shuts the service
// down.
Host::Host(Library& library, Target& target, const std::string& service, const std::set<std::string>& lacking)
    : debugger_(target),
      connection_(library, service, callsOtherThan(lacking),
                  [this](const std::string& name, const Fields& fields) { return answer(name, fields); }) {}

Host::Selection Host::detect(const Bank& bank, const std::optional<std::string>& option) {
  const Body fields = Body().address("base", bank.base).u64("bi", bank.handle).string("option", option);
  return selectionOf(connection_.request("detect", fields), "detected");
}

Host::Selection Host::findChip(const Bank& bank, const Directories& directories) {
  Body fields;
  fields.u64("ti", Debugger::kTargetHandle).u32("bank", bank.number).u32("algorithms_in", 1).u32("geometry_in", 0);
  fields.string("userdir", directories.user).string("sitedir", directories.site);
  fields.string("sitedefaultdir", directories.site_default);
  return selectionOf(connection_.request("find_chip_in_db", fields), "device_detected");
}

uint32_t Host::agentSize(const Bank& bank) {
  return connection_.request("get_agent_size", Body().u64("bi", bank.handle)).number("size");
}

Error Host::erase(const Bank& bank, uint32_t block) { return blockRequest("start_block_erase", bank, block).error; }

Error Host::copyToFlash(const Bank& bank, uint32_t block, uint64_t buffer_start, uint64_t buffer_end,
                        uint64_t address) {
  Body fields;
  fields.address("buf_start_addr", buffer_start).address("buf_end_addr", buffer_end);
  // `address` appends to `fields` and returns it, so all three addresses are sent, the flash
  // address last.
  return blockRequest("copy_to_flash", bank, block, fields.address("flash_start_addr", address)).error;
}

// The flag is read even when the request failed, so a reply without "good" throws.
Result<bool> Host::verify(const Bank& bank, uint32_t block, const Bytes& data) {
  const auto [reply, error] = blockRequest("verify", bank, block, Body().counted("buffer", data));
  return {reply.number("good") != 0, error};
}

Result<bool> Host::blockErased(const Bank& bank, uint32_t block) {
  const auto [reply, error] = blockRequest("block_erased", bank, block);
  return {reply.number("erased") != 0, error};
}

// The sizes are sent as unsigned, so -1 goes out as 0xffffffff.
Result<Bytes> Host::blankMap(const Bank& bank, uint32_t block, int32_t page_bytes, int32_t map_bytes) {
  const auto [reply, error] =
      blockRequest("blank_map", bank, block, Body().u32("page_bytes", page_bytes).u32("map_bytes", map_bytes));
  return {reply.counted<uint8_t>("map"), error};
}

Result<uint64_t> Host::blockCrc(const Bank& bank, uint32_t block) {
  const auto [reply, error] = blockRequest("block_crc", bank, block);
  return {reply.number("crc"), error};
}

// The reply must hold an "einfo" record whatever `einfo_set` says, or the lookup throws. A null
// error string becomes empty text.
Result<Fields> Host::blockRequest(const std::string& name, const Bank& bank, uint32_t block, const Body& fields) {
  Fields reply = connection_.request(
      name, Body().u64("bi", bank.handle).u32("block", block).append(fields).u32("einfo_set", einfo_set));
  // Read before the reply is moved from. The id goes back to signed: 0xffffffff is -1.
  Error error{static_cast<int32_t>(reply["einfo"].number("id")), reply["einfo"].string("str").value_or("")};
  return {std::move(reply), std::move(error)};
}

// `withhold` outranks `answer`, which outranks `failure`; with any of them the debugger does
// nothing.
std::optional<Body> Host::answer(const std::string& name, const Fields& fields) {
  HostCall call{name, fields};
  if (on_call) on_call(call);
  if (call.withhold) return std::nullopt;
  if (call.answer) return call.answer;
  if (call.failure) return Debugger::failure(fields, *call.failure);
  const Body answer = debugger_.answer(name, fields);
  // Shortening happens after the debugger has done the work. `word` adds a blank behind the cut:
  // "size:0x10 " cut to 7 becomes "size:0x" and a blank.
  return call.shorten_to ? Body().word(answer.text().substr(0, *call.shorten_to)) : answer;
}

}  // namespace sim
