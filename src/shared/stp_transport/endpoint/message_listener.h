#pragma once

#include "shared/stp_transport/transport/response_listener.h"

class STPSpecClass;

// While it lives, hands its owner the packets that the peer sends on the owner's virtual connection.
class STPSpecClass_HandleMessages final : public ResponseListener {
 public:
  // `owner` must keep its transport for as long.
  explicit STPSpecClass_HandleMessages(STPSpecClass* owner);
  ~STPSpecClass_HandleMessages();
  STPSpecClass_HandleMessages(const STPSpecClass_HandleMessages&) = delete;
  STPSpecClass_HandleMessages& operator=(const STPSpecClass_HandleMessages&) = delete;

  bool handleMessage(STPReceivedMessage* packet, bool exclusive) override;
  const char* getName() override;

  // The owner stops waiting for its packets, which may end its life and this listener's.
  void delayedDropped() override;

  // Null unless `packet` is a text or binary message.
  const char* getMessageName(STPReceivedMessage* packet) override;

 private:
  STPSpecClass* owner_ = nullptr;
};
