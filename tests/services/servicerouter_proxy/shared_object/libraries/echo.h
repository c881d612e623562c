#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/stp_transport/endpoint/stp_retry_condition.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/messages/binary_body.h"
#include "shared/stp_transport/transport/stp_transport.h"

// Either end of an interface whose one message is a number. The service answers each with the next higher,
// but leaves the answer to kAnswerQuietly in its buffer without notifying the peer.
class EchoEnd : public STPSpecClass {
 public:
  static constexpr uint32_t kAnswerQuietly = 99;
  static inline int alive = 0;

  explicit EchoEnd(bool is_service)
      : STPSpecClass({.group_name = "Echo",
                      .negotiate_name = is_service ? "service" : "user",
                      .receive_table = kTable,
                      .send_table = kTable}),
        is_service_(is_service) {
    ++alive;
  }

  void send(uint32_t number) {
    STP_RetryCondition connected(this);
    RetryHandler* rt = nullptr;
    if (!sendBegin(sendRow(0), /*synchronous=*/true, &rt, &connected, &error)) return;
    const auto message = messageOf(number);
    sendEnd(sendRow(0), /*synchronous=*/true, rt, &connected, getTransport()->sendMessage(message.get(), rt, &error));
  }

  std::vector<uint32_t> received;
  STPError error;

 private:
  static constexpr STPMessageTableEntry kTable[] = {
      {"number", "", 0, STPRowFlag::kOneWay | STPRowFlag::kAlwaysDeliverable}};

  ~EchoEnd() override { --alive; }
  int defaultLocalRN() override { return 0; }
  int defaultRemoteRN() override { return 0; }
  void handleBinaryMessage(STPReceivedMessage* msg, STPMessage*, int) override {
    received.push_back(stp_bmsg_get_u32(msg, 0));
    if (!is_service_) return;
    if (received.back() != kAnswerQuietly) return send(received.back() + 1);
    getTransport()->enqueueMessage(messageOf(kAnswerQuietly + 1).get());
  }

  std::unique_ptr<STPMessage> messageOf(uint32_t number) {
    std::unique_ptr<STPMessage> message(getTransport()->newBinaryMessage(getLocalRN(), getRemoteRN(), STPType::kBinary,
                                                                         sendRow(0)->id, STPFlag::kNoReply));
    stp_bmsg_put_u32(message.get(), 0, number);
    return message;
  }

  bool is_service_;
};
