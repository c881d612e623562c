#pragma once

#include "shared/core/ref.h"
#include "shared/libcxxutil/event_loop/retry_handler.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"

// Ends a wait when an endpoint's virtual connection has gone down, and keeps the endpoint alive meanwhile.
class STP_RetryCondition : public RetryCondition {
 public:
  explicit STP_RetryCondition(STPSpecClass* spec) : spec_(spec) {}

  bool allowRetry() override { return !spec_->isDisconnected(); }

 private:
  Ref<STPSpecClass> spec_;
};
