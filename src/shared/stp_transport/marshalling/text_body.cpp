#include "shared/stp_transport/marshalling/text_body.h"

#include "shared/stp_transport/transport/stp_transport.h"

std::unique_ptr<STPMessage> TextBody::newRequest(STPSpecClass* endpoint, const STPMessageTableEntry& row, int flags) {
  std::unique_ptr<STPMessage> request(endpoint->getTransport()->newMessage(
      endpoint->getLocalRN(), endpoint->getRemoteRN(), STPType::kText, row.id, flags));
  stp_ascii_put_word(request.get(), row.name);
  return request;
}
