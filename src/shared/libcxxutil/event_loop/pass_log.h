#pragma once

#include <cstdint>
#include <string>

#include "shared/libcxxutil/event_loop/log_block.h"
#include "shared/libcxxutil/event_loop/log_spam_limiter.h"

// The log scope of one event-loop pass, left out while the loop spins.
class PassLog {
 public:
  explicit PassLog(const char* signature)
      : signature_(signature),
        limiter_(signature, (std::string("Stats__") + signature).c_str(), kWindowMs, kMaxCalls) {}

  LogBlock enter() { return LogBlock(signature_, limiter_.allow()); }

 private:
  static constexpr uint32_t kWindowMs = 25;
  static constexpr uint32_t kMaxCalls = 100;

  const char* signature_ = nullptr;
  LogSpamLimiter limiter_;
};
