#pragma once

#include <functional>
#include <optional>

#include "shared/stp_transport/endpoint/stp_retry_condition.h"
#include "shared/stp_transport/transport/stp_transport.h"

// A wait of the router client for an event. While it exists, requests that arrive count as nested, and the retry
// handler gives up once the client's connection is down.
class RouterWait {
 public:
  // A null `rt` stands for the client's own handler, which has no time limit. Without `while_connected`, a pass is
  // made also while the client's connection is down, and only the handler ends the wait for that.
  RouterWait(STPSpecClass* client, RetryHandler* rt, bool while_connected = true);
  ~RouterWait();
  RouterWait(const RouterWait&) = delete;
  RouterWait& operator=(const RouterWait&) = delete;

  // Handles events until `done` holds. False when the router has gone or the handler gives up first.
  bool until(const std::function<bool()>& done);

  // Waits for the entry of `key` in a map, and takes it out; no value when it does not come.
  template <typename Map>
  std::optional<typename Map::mapped_type> take(Map& answers, const typename Map::key_type& key) {
    if (!until([&] { return answers.contains(key); })) return std::nullopt;
    return std::move(answers.extract(key).mapped());
  }

 private:
  bool routerIsThere() const;

  STPSpecClass* client_ = nullptr;
  bool tests_connection_ = true;
  STP_RetryCondition while_connected_;  // also keeps the client alive
  STPMessageDepthGuard nested_{true};
  RetryHandler* rt_ = nullptr;
};
