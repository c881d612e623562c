#pragma once

#include <deque>
#include <functional>

#include "host/bank.h"
#include "host/target.h"

namespace sim {

// The debugger's side of the 54 host calls: its records of the banks, and a probe on one target.
class Debugger {
 public:
  static constexpr uint64_t kTargetHandle = 0x7A00000001;

  explicit Debugger(Target& target) : target_(target) {}

  static std::vector<std::string> callNames();

  // Does what the call asks and returns the fields of its reply.
  Body answer(const std::string& call, const Fields& fields);

  // The reply to a call that has failed: no effect, zeros, and the error if the driver asked for one.
  static Body failure(const Fields& fields, const std::string& text);

  Bank& addBank(uint64_t base);
  Target& target() { return target_; }

  void download(uint64_t address, const Bytes& data);
  Bytes upload(uint64_t address, size_t bytes);

  uint32_t flash_version = 4;
  std::map<uint32_t, uint64_t> breakpoints;  // addresses by id
  std::string console;                       // all that the driver printed; "!" stands before an error
  std::vector<std::string> log;
  std::string status;

 private:
  using Handlers = std::map<std::string, std::function<void(Debugger&, const Fields& in, Body& out)>>;

  static const Handlers& handlers();
  static Handlers bankHandlers();
  static Handlers blockHandlers();
  static Handlers targetHandlers();
  static Handlers probeHandlers();

  Bank& bank(const Fields& in);
  void writeArray(const Fields& in, unsigned element_bytes);
  void run(const Fields& agent);

  Target& target_;
  std::deque<Bank> banks_;
  uint32_t last_breakpoint_ = 0;
};

}  // namespace sim
