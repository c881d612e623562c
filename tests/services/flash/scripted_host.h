#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "services/flash/interface/message_tables.h"
#include "support/echo_driver.h"
#include "support/loopback_host.h"
#include "support/recording_log.h"

// A host with one EchoDriver. It answers host calls from inside its notify callback, with whatever `answer` returns.
class ScriptedHost : public LoopbackHost {
 public:
  // It numbers the host calls downwards from here.
  static constexpr int kFirstId = 500;

  explicit ScriptedHost(EchoService& echo) {
    on_notify = [this] { takePackets(); };
    EXPECT_GT(start("echo"), 0);
    driver = echo.latest;
  }

  // Offers all host calls but one.
  void writeNegotiation(std::string_view lacking = "", int flags = 0) {
    std::string rows;
    int count = 0;
    for (const STPMessageTableEntry& row : FlashDriver_sendTable) {
      if (row.name == lacking) continue;
      rows += "{ id:" + std::to_string(kFirstId - row.id) + " name:" + row.name + " flags:0x1 } ";
      ++count;
    }
    write({.type = kControl, .id = kNegotiate, .flags = kNoReply},
          "name:client vstamp:\"1\" flags:" + std::to_string(flags) + " tags:(0 )[ ] msgs:(" + std::to_string(count) +
              " )[ " + rows + "] ");
  }

  void connect(std::string_view lacking = "", int flags = 0) {
    writeNegotiation(lacking, flags);
    ASSERT_EQ(negotiate(handle), 1);
  }

  // The body of the reply, or "(none)".
  std::string request(std::string_view body, Header header = {}) {
    const int32_t sequence = write(header, body);
    driveIdle(handle);
    return replyBody(sequence);
  }

  std::string replyBody(int32_t sequence) { return replies_.contains(sequence) ? replies_[sequence] : "(none)"; }

  // Runs `action` inside an operation, where the driver API works.
  void inOperation(const std::function<void()>& action) {
    bool ran = false;
    driver->script = [&] {
      if (!std::exchange(ran, true)) action();
    };
    request("get_detect_rank");
    EXPECT_TRUE(ran);
    if (handle > 0) driver->script = [] {};
  }

  void answerWith(const std::string& body) {
    answer = [body](const Packet&) { return body; };
  }

  EchoDriver* driver = nullptr;
  std::function<std::optional<std::string>(const Packet& call)> answer = [](const Packet&) { return ""; };
  std::vector<Packet> calls;
  Packet negotiation;

 private:
  void takePackets() {
    while (const auto packet = nextPacket()) {
      if (packet->header.type == kReply) {
        replies_[packet->header.reply_to] = packet->body;
      } else if (packet->header.type == kControl) {
        negotiation = *packet;
      } else {
        calls.push_back(*packet);
        if (const auto body = answer(*packet)) write(replyTo(packet->header), *body);
      }
    }
  }

  std::map<int32_t, std::string> replies_;
};

class ServiceTest : public testing::Test {
 protected:
  RecordingLog log;
  EchoService echo;
  ScriptedHost host{echo};
};

class ConnectedTest : public ServiceTest {
 protected:
  void SetUp() override { host.connect(); }
};
