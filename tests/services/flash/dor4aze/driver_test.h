#pragma once

#include <gmock/gmock.h>

#include <sstream>

#include "support/hosted.h"
#include "support/scripted_target.h"

// The built driver on a scripted target, with a transcript of what it does there.
class DriverTest : public testing::Test {
 protected:
  // Words of a bank's record.
  enum Word { kSysidr, kFmidr, kTcfcfg, kEefcfg, kSmallA, kSmallB, kMirror, kHasB, kIndex, kKind, kIds, kIpc, kRow };

  DriverTest() {
    host_.on_call = [this](sim::HostCall& call) { record(call); };
  }

  // A bank that is set up and has one block, number 3.
  sim::Bank& addBank(uint32_t base, const std::map<Word, uint32_t>& record, sim::Block block) {
    sim::Bank& bank = host_.debugger().addBank(base);
    for (const auto& [word, value] : record) bank.arch_info[word] = value;
    bank.blocks[3] = block;
    bank.set_up = true;
    return bank;
  }

  // The accesses since the last call: "address=value" and "address?" for memory, the same by name for registers.
  std::string accesses() { return std::exchange(transcript_, {}); }

  ScriptedTarget target_;
  const std::unique_ptr<sim::Library> library_ = loadDriver();
  sim::Host host_{*library_, target_};
  sim::Fields last_agent_;

 private:
  void record(const sim::HostCall& call) {
    const sim::Fields& in = call.fields;
    std::ostringstream line;
    line << std::hex;
    if (call.name == "target_read") line << in.address("address") << "? ";
    if (call.name == "target_write") line << in.address("address") << '=' << in.number("data") << ' ';
    if (call.name == "target_regread") line << *in.string("regname") << "? ";
    if (call.name == "target_regwrite") line << *in.string("regname") << '=' << in.number("data") << ' ';
    if (call.name == "target_readarray8") line << in.address("address") << '[' << in.number("size") << "]? ";
    if (call.name.starts_with("target_writearray")) {
      line << in.address("address") << '[' << in["data"].number("count") << "] ";
    }
    if (call.name == "target_set_bp") line << "bp@" << in.address("address") << ' ';
    if (call.name == "target_clear_bp") line << "clear ";
    if (call.name == "target_run") {
      line << "run ";
      last_agent_ = in["agent"];
    }
    transcript_ += line.str();
  }

  std::string transcript_;
};
