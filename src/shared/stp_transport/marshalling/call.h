#pragma once

#include <memory>

#include "shared/logging/halyx_log.h"
#include "shared/stp_transport/endpoint/stp_retry_condition.h"
#include "shared/stp_transport/marshalling/fields.h"
#include "shared/stp_transport/marshalling/trace.h"

// One message on its way out, from the checks before it to the wait for its reply. It keeps the endpoint alive.
class STPCall {
 public:
  // `row` is an index into the endpoint's send table. `rt` and `err` may be null.
  STPCall(STPSpecClass* endpoint, int row, RetryHandler* rt, STPError* err);

  // Resets the outputs, sends the inputs with the header `flags`, and waits for the reply that fills the outputs. When
  // none comes, `err` says why. `Body` is the form of the bodies, such as TextBody.
  template <typename Body, typename... Fields>
  void exchange(int flags, const Fields&... fields) {
    forEachField<Direction::kOutput>([](auto, auto& value) { resetOutput(&value); }, fields...);
    if (!begin(/*synchronous=*/true)) return;
    {
      const StackScope scope(endpoint_->sendTraceName(index_));
      const auto reply = sendAndWait(compose<Body>(flags, fields...));
      if (!reply) return;
      const auto get = [&](auto key, auto& value) { Body::get(endpoint_, reply.get(), key, &value); };
      forEachField<Direction::kOutput>(get, fields...);
    }
    traceLine<Direction::kOutput>(endpoint_->receiveLog(), endpoint_, "RECV: ", row_->name, fields...);
  }

  // Sends a message that has no reply. A `synchronous` one is written before this returns; any other is queued.
  template <typename Body, typename... Fields>
  void post(int flags, bool synchronous, const Fields&... fields) {
    if (!begin(synchronous)) return;
    const StackScope scope(endpoint_->sendTraceName(index_));
    send(compose<Body>(flags, fields...), synchronous);
  }

 private:
  // Ends the trace line that `begin` has started, and builds the request.
  template <typename Body, typename... Fields>
  std::unique_ptr<STPMessage> compose(int flags, const Fields&... fields) {
    if (STPLog* log = endpoint_->sendLog()) endTraceLine<Direction::kInput>(log, endpoint_, fields...);
    auto request = Body::newRequest(endpoint_, *row_, flags);
    const auto put = [&](auto key, const auto& value) { Body::put(request.get(), key, value); };
    forEachField<Direction::kInput>(put, fields...);
    return request;
  }

  [[nodiscard]] bool begin(bool synchronous);
  void send(std::unique_ptr<STPMessage> request, bool synchronous);
  std::unique_ptr<STPReceivedMessage> sendAndWait(std::unique_ptr<STPMessage> request);

  STP_RetryCondition while_connected_;  // holds the reference
  STPSpecClass* endpoint_ = nullptr;
  int index_ = 0;
  STPMessageTableEntry* row_ = nullptr;
  RetryHandler* rt_ = nullptr;
  STPError* err_ = nullptr;
};
