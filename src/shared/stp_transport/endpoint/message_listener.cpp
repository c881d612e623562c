#include "shared/stp_transport/endpoint/message_listener.h"

#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/transport/stp_transport.h"

STPSpecClass_HandleMessages::STPSpecClass_HandleMessages(STPSpecClass* owner) : owner_(owner) {
  for (const int type : {STPType::kControl, STPType::kCommand, STPType::kText, STPType::kBinary}) {
    owner->getTransport()->addListener(owner->getRemoteRN(), owner->getLocalRN(), this, type);
  }
}

STPSpecClass_HandleMessages::~STPSpecClass_HandleMessages() { owner_->getTransport()->removeListener(this); }

// The delivery may end the owner's life, and with it this listener's.
bool STPSpecClass_HandleMessages::handleMessage(STPReceivedMessage* packet, bool /*exclusive*/) {
  return owner_->deliver(packet, packet->header.type, packet->header.id);
}

void STPSpecClass_HandleMessages::delayedDropped() { owner_->forgetDelayed(); }

const char* STPSpecClass_HandleMessages::getName() { return owner_->getGroupName(); }

const char* STPSpecClass_HandleMessages::getMessageName(STPReceivedMessage* packet) {
  const STPHeader& header = packet->header;
  const bool has_name = header.type == STPType::kText || header.type == STPType::kBinary;
  return has_name ? owner_->receiveNameById(header.id) : nullptr;
}
