#pragma once

#include "shared/libcxxutil/event_loop/retry_handler.h"

// The scope of one wait loop under a retry handler, with a condition installed for as long. Either may be null.
class [[nodiscard]] RetryLoop {
 public:
  explicit RetryLoop(RetryHandler* handler, RetryCondition* condition = nullptr)
      : handler_(handler), condition_(condition) {
    if (!handler_) return;
    if (condition_) handler_->installCondition(condition_);
    handler_->start();
  }
  ~RetryLoop() {
    if (!handler_) return;
    handler_->finish();
    if (condition_) handler_->uninstallCondition(condition_);
  }
  RetryLoop(const RetryLoop&) = delete;
  RetryLoop& operator=(const RetryLoop&) = delete;

  // Without a handler nothing ends the loop but its own goal.
  bool mayGoOn() const { return !handler_ || handler_->retryOp(); }

 private:
  RetryHandler* handler_;
  RetryCondition* condition_;
};
