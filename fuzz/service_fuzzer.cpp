// Plays a hostile debugger through the loopback cells. The input is a script, and the first character of each line says
// what becomes of the rest:
//
//   n  a negotiation message      q  a request, by name         a  the answer to the latest host call
//   i  ask for the interface      d  a request inside that call  x  shut the service down
//
// Any other line, and all that follows it, is written as it stands. The script goes on whenever the driver waits.

#include <cstdlib>
#include <vector>

#include "shared/stp_transport/transport/stp_retry_handler.h"
#include "support/echo_driver.h"
#include "support/loopback_host.h"

namespace {

class Script {
 public:
  Script(LoopbackHost* host, std::string_view text) : host_(host), rest_(text) {}

  // Shuts the service down at the end, so that no wait outlasts the script.
  void step() {
    if (rest_.empty()) return host_->shutDown();
    const std::string_view line = rest_.substr(0, rest_.find('\n'));
    const std::string_view all = std::exchange(rest_, rest_.substr(std::min(line.size() + 1, rest_.size())));
    const std::string_view body = line.substr(line.empty() ? 0 : 1);
    switch (all.front()) {
      case 'n': host_->write({.type = Host::kControl, .id = Host::kNegotiate, .flags = Host::kNoReply}, body); break;
      case 'i': host_->write({.type = Host::kControl, .id = Host::kInterface}, body); break;
      case 'q': host_->write({}, body); break;
      case 'd': host_->write({.chain = call_.chain, .depth = call_.depth + 1}, body); break;
      case 'a': host_->write(Host::replyTo(call_), body); break;
      case 'x': host_->shutDown(); break;
      default: host_->writeBytes(all); rest_ = {};
    }
  }

  void takePackets() {
    while (const auto packet = host_->nextPacket()) {
      if (packet->header.type == Host::kText) call_ = packet->header;
    }
  }

 private:
  using Host = LoopbackHost;

  Host* host_;
  std::string_view rest_;
  Host::Header call_;
};

class ScriptedWait : public STPRetryHandler {
 public:
  ScriptedWait(STPTransport* transport, Script* script) : STPRetryHandler(transport), script_(script) {}

  void waitStep() override {
    script_->step();
    STPRetryHandler::waitStep();
  }

 private:
  Script* script_;
};

// One call for each kind of output, into buffers of just the size that is asked for.
void callTheHost() {
  einfo error;
  std::vector<uint8_t> bytes(4);
  std::vector<uint32_t> words(2);
  std::vector<char> text(8);
  int32_t copied = 0;
  host_target_readarray8(1, 0, bytes.data(), 4, &error);
  host_get_arch_info(1, words.data(), 2);
  host_get_cpu_string(1, text.data(), 8);
  host_get_blank_map(1, 0, bytes.data(), 4, &copied);
  host_get_base_address(1);
  if (std::strlen(error.str) >= sizeof error.str || text.back() != '\0') std::abort();
}

// Has the trace lines formatted.
struct SilentLog : STPLog {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentLog log;
  EchoService echo;
  LoopbackHost host;
  Script script(&host, {reinterpret_cast<const char*>(data), size});
  host.on_notify = [&] { script.takePackets(); };
  host.start("echo");

  bool destroyed = false;
  echo.latest->on_destroy = [&] { destroyed = true; };
  echo.latest->script = callTheHost;
  echo.latest->setLog(&log);
  echo.latest->setRetryHandler(new ScriptedWait(echo.latest->getTransport(), &script));
  while (host.handle > 0) {
    script.step();
    driveIdle(host.handle);
  }
  if (!destroyed || STPTransport::getMessageDepth() != 0) std::abort();
  return 0;
}
