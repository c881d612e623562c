#pragma once

#include <type_traits>

#include "shared/core/allocation.h"
#include "shared/logging/halyx_log.h"
#include "shared/stp_transport/marshalling/fields.h"
#include "shared/stp_transport/marshalling/trace.h"

namespace dispatch_detail {

template <typename Key, typename T, Direction kFieldDirection>
struct Storage {
  static constexpr Direction kDirection = kFieldDirection;

  explicit Storage(Key field_key) : key(field_key) {}
  Storage(const Storage&) = delete;
  ~Storage() {
    if constexpr (std::is_same_v<T, char*>) gen_free(value);
  }

  Key key;
  T value{};
};

// The field behind one parameter of an operation.
template <typename Key, typename Parameter>
struct Argument : Storage<Key, std::remove_cvref_t<Parameter>, Direction::kInput> {
  using Argument::Storage::Storage;
  Parameter pass() { return this->value; }
};

template <typename Key>
struct Argument<Key, const char*> : Storage<Key, char*, Direction::kInput> {
  using Argument::Storage::Storage;
  const char* pass() { return this->value; }
};

template <typename Key, typename T>
struct Argument<Key, T*>
    : Storage<Key, std::remove_const_t<T>, std::is_const_v<T> ? Direction::kInput : Direction::kOutput> {
  using Argument::Storage::Storage;
  T* pass() { return &this->value; }
};

// `Key` once for each parameter.
template <typename Key, typename Parameter>
using KeyFor = std::conditional_t<true, Key, Parameter>;

}  // namespace dispatch_detail

// One request that has arrived, on its way to an operation of `Endpoint`. `Body` is the form of the bodies, such as
// TextBody.
template <typename Body, typename Endpoint>
class STPRequest {
 public:
  // `id` is an index into the endpoint's receive table. `reply` is null when none is wanted.
  STPRequest(Endpoint* endpoint, int id, STPReceivedMessage* message, STPMessage* reply)
      : endpoint_(endpoint), id_(id), message_(message), reply_(reply) {}

  // Reads the inputs, calls `operation` and replies with the outputs. `keys` names the field of each parameter: a
  // pointer that is not to const is an output, and any other an input. All values are freed afterwards.
  template <typename... Parameters>
  void serve(void (Endpoint::*operation)(Parameters...),
             dispatch_detail::KeyFor<typename Body::Key, Parameters>... keys) const {
    run(operation, dispatch_detail::Argument<typename Body::Key, Parameters>(keys)...);
  }

 private:
  template <typename Operation, typename... Arguments>
  void run(Operation operation, Arguments&&... arguments) const {
    const auto get = [&](auto key, auto& value) { Body::get(endpoint_, message_, key, &value); };
    forEachField<Direction::kInput>(get, arguments...);

    const StackScope scope(endpoint_->receiveTraceName(id_));
    const char* name = endpoint_->receiveNameById(id_);
    traceLine<Direction::kInput>(endpoint_->receiveLog(), endpoint_, "RECV: ", name, arguments...);
    (endpoint_->*operation)(arguments.pass()...);
    if (!reply_) return;

    const auto put = [&](auto key, const auto& value) { Body::put(reply_, key, value); };
    forEachField<Direction::kOutput>(put, arguments...);
    traceLine<Direction::kOutput>(endpoint_->sendLog(), endpoint_, "REPLY: ", name, arguments...);
  }

  Endpoint* endpoint_ = nullptr;
  int id_ = 0;
  STPReceivedMessage* message_ = nullptr;
  STPMessage* reply_ = nullptr;
};
