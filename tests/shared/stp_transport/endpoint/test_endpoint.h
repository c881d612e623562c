#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/stp_transport/endpoint/stp_retry_condition.h"
#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"
#include "shared/stp_transport/transport/stp_transport.h"

using Strings = std::vector<std::string>;

// Two sides that number their messages and tags differently, and each know some that the other lacks.
inline constexpr const char* kServerTags[] = {"alpha", "beta"};
inline constexpr STPMessageTableEntry kServerReceives[] = {
    {"detect", "bi:%num% ", 0, 0x1},
    {"erase", "name:\\%str% ", 1, 0x5},
    {"urgent", "", 2, 0x92},
};
inline constexpr STPMessageTableEntry kServerSends[] = {
    {"absent", "", 0, 0x1},
    {"notify", "", 1, 0x2},
    {"read", "", 2, 0x1},
    {"zzz", "", 3, 0x102},
};
inline constexpr STPInterface kServer = {"Test", "server", "1", 0, kServerTags, kServerReceives, kServerSends};

inline constexpr const char* kClientTags[] = {"beta", "gamma"};
inline constexpr STPMessageTableEntry kClientReceives[] = {
    {"notify", "text:%str% ", 0, 0x2},
    {"only_here", "x:%num% ", 1, 0x2},
    {"read", "address:{} ", 2, 0x1},
};
inline constexpr STPInterface kClient = {"Test", "client", "2", 0, kClientTags, kClientReceives, kServerReceives};

// An endpoint whose behaviour a test supplies, with a sender for any message.
class TestEndpoint : public STPSpecClass {
 public:
  static Ref<TestEndpoint> create(const STPInterface& description) {
    return Ref<TestEndpoint>::adopt(new TestEndpoint(description));
  }

  // Sends the message `name` and returns the body of the reply, if its row expects one. Failures go to `error`.
  std::string send(const char* name, const std::string& fields = "", RetryHandler* rt = nullptr) {
    STPMessageTableEntry* row = findSendRow(name);
    const bool wants_reply = row->flags & STPRowFlag::kExpectsReply;
    STP_RetryCondition condition(this);
    error = {};
    if (!sendBegin(row, true, &rt, &condition, &error)) return "";
    if (sendLog() && !(row->flags & STPRowFlag::kNotLogged)) sendLog()->logEnd(this, true);

    const std::unique_ptr<STPMessage> message(getTransport()->newMessage(
        getLocalRN(), getRemoteRN(), STPType::kText, row->id, wants_reply ? STPFlag::kWantsReply : STPFlag::kNoReply));
    stp_ascii_put_word(message.get(), name);
    stp_ascii_put_raw(message.get(), fields.c_str());
    const int sequence = getTransport()->sendMessage(message.get(), rt, &error);
    if (!sendEnd(row, true, rt, &condition, sequence) || !wants_reply) return "";

    const auto nested = nestedCall();
    const std::unique_ptr<STPReceivedMessage> reply(getTransport()->awaitResponse(sequence, rt, &condition, &error));
    return reply ? stp_ascii_get_body(reply.get()) : "";
  }

  // Answers a text message, given its id and with its name taken.
  std::function<std::string(int id, STPReceivedMessage* request)> answer;
  std::function<void()> on_destroy;
  Strings events;
  STPError error;

 private:
  explicit TestEndpoint(const STPInterface& description) : STPSpecClass(description) {}
  ~TestEndpoint() override {
    if (on_destroy) on_destroy();
  }

  int defaultLocalRN() override { return 2; }
  int defaultRemoteRN() override { return 1; }
  void onDisconnect() override { events.push_back("disconnect"); }
  void enterHandler() override { events.push_back("enter"); }
  void leaveHandler() override { events.push_back("leave"); }

  void handleAsciiMessage(STPReceivedMessage* msg, STPMessage* reply, int id) override {
    events.push_back(std::string(stp_ascii_get_word_next(msg)) + " " + std::to_string(id));
    const std::string fields = answer ? answer(id, msg) : "";
    if (reply) stp_ascii_put_raw(reply, fields.c_str());
  }

  uint8_t handleCommandMessage(STPReceivedMessage*, STPMessage*, int id, int action) override {
    events.push_back("command " + std::to_string(id));
    return static_cast<uint8_t>(action + 1);
  }
};

// Waits by calling a function, at most `steps` times.
class ScriptedWait : public RetryHandler {
 public:
  ScriptedWait(int steps, std::function<void()> step) : steps_(steps), step_(std::move(step)) {}

  bool retryOp() override { return steps_ > 0 && RetryHandler::retryOp(); }
  void waitStep() override {
    --steps_;
    step_();
  }

 private:
  int steps_ = 0;
  std::function<void()> step_;
};
