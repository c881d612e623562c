#include "shared/stp_transport/marshalling/call.h"

#include "shared/stp_transport/transport/stp_transport.h"

STPCall::STPCall(STPSpecClass* endpoint, int row, RetryHandler* rt, STPError* err)
    : while_connected_(endpoint), endpoint_(endpoint), index_(row), row_(endpoint->sendRow(row)), rt_(rt), err_(err) {}

bool STPCall::begin(bool synchronous) { return endpoint_->sendBegin(row_, synchronous, &rt_, &while_connected_, err_); }

void STPCall::send(std::unique_ptr<STPMessage> request, bool synchronous) {
  const Ref<STPTransport> transport(endpoint_->getTransport());
  if (synchronous) {
    static_cast<void>(transport->sendMessage(request.get(), rt_, err_));  // `err_` has the outcome
  } else {
    transport->enqueueMessage(request.get());
  }
  endpoint_->sendEnd(row_, synchronous, rt_, &while_connected_, /*sent=*/-1);
}

std::unique_ptr<STPReceivedMessage> STPCall::sendAndWait(std::unique_ptr<STPMessage> request) {
  const Ref<STPTransport> transport(endpoint_->getTransport());
  const int sequence = transport->sendMessage(request.get(), rt_, err_);
  request.reset();
  if (!endpoint_->sendEnd(row_, /*synchronous=*/true, rt_, &while_connected_, sequence)) return nullptr;

  const auto waiting = endpoint_->nestedCall();
  std::unique_ptr<STPReceivedMessage> reply(transport->awaitResponse(sequence, rt_, &while_connected_, err_));
  if (reply) endpoint_->logActivity(/*sending=*/false);
  return reply;
}
