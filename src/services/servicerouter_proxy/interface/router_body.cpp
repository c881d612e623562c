/*
 * Creates the binary message for a request and writes the two kinds of field that need extra work,
 * paths and string lists.
 */
#include "services/servicerouter_proxy/interface/router_body.h"

#include "shared/directories/absolute_path.h"
#include "shared/stp_transport/transport/stp_transport.h"

std::unique_ptr<STPMessage> RouterBody::newRequest(STPSpecClass* endpoint, const STPMessageTableEntry& row, int flags) {
  return std::unique_ptr<STPMessage>(endpoint->getTransport()->newBinaryMessage(
      endpoint->getLocalRN(), endpoint->getRemoteRN(), STPType::kBinary, row.id, flags));
}

void RouterBody::put(STPMessage* message, Key tag, FileName name) {
  // The temporary OwnedString lives until the whole statement ends, so the path is still valid
  // inside the nested put and is released afterwards.
  put(message, tag, OwnedString(name.path ? gen_abspath(name.path) : nullptr).get());
}

void RouterBody::put(STPMessage* message, Key tag, const SRStringList& list) {
  int field = 0;
  stp_bmsg_put_array_begin(message, &field, tag.number);
  SRStringList_put(&list, message);
  stp_bmsg_put_array_end(message, &field);
}
