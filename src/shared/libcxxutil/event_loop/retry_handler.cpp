#include "shared/libcxxutil/event_loop/retry_handler.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "shared/core/clock.h"
#include "shared/core/messages.h"
#include "shared/libcxxutil/event_loop/ticks.h"
#include "shared/logging/halyx_log.h"

namespace {

struct TimeToDie {
  int seconds = RetryHandler::kNoLimit;
  int start_tick = 0;

  bool hasPassed(int now) const {
    return seconds != RetryHandler::kNoLimit && ticksBetween(start_tick, now) > int64_t{seconds} * 1000;
  }
};

constinit TimeToDie time_to_die;

int decodeLimit(int n) {
  if (n == -1) return RetryHandler::kRetryUnitMs;
  if (n > RetryHandler::kMillisecondsBias) return n - RetryHandler::kMillisecondsBias;
  return static_cast<int>(std::clamp<int64_t>(int64_t{n} * RetryHandler::kRetryUnitMs, 0, INT_MAX));
}

void trace(const char* text) { halyx_log_string("retryOp", text); }

bool refuse(const char* reason) {
  trace(reason);
  return false;
}

}  // namespace

RetryHandler::RetryHandler(int n) : limit_ms_(decodeLimit(n)) {}

RetryHandler::~RetryHandler() {
  for (std::unique_ptr<RetryCondition>& condition : owned_) {
    uninstallCondition(condition.get());
    condition.reset();
  }
  if (!installed_.empty()) {
    gen_warning("Deleting RetryHandler, but it still has %d RetryConditions installed on it.\n",
                static_cast<int>(installed_.size()));
  }
}

void RetryHandler::start() { RetryHandler::restart(); }

void RetryHandler::restart() {
  if (limit_ms_ != kNoLimit) start_tick_ = ut_tick_ms();
}

bool RetryHandler::retryOp() {
  if (!std::ranges::all_of(installed_, &RetryCondition::allowRetry)) {
    return refuse("bool RetryHandler::retryOp(): Retry condition blocked further attempts");
  }
  if (limit_ms_ == kNoLimit) return true;
  const int now = ut_tick_ms();
  if (time_to_die.hasPassed(now)) return refuse("bool RetryHandler::retryOp(): Time to die limit exceeded");
  return ticksBetween(start_tick_, now) < limit_ms_ || refuse("bool RetryHandler::retryOp(): Time limit exceeded");
}

bool RetryHandler::installCondition(RetryCondition* condition) {
  if (std::ranges::find(installed_, condition) != installed_.end()) {
    gen_warning("Attempting to install a RetryCondition that is already installed.\n");
    return false;
  }
  installed_.insert(installed_.begin(), condition);
  return true;
}

bool RetryHandler::uninstallCondition(RetryCondition* condition) {
  const size_t removed = std::erase(installed_, condition);
  for (size_t i = 1; i < removed; ++i) {
    gen_warning("The same RetryCondition is installed multiple times in a RetryHandler.\n");
  }
  return removed > 0;
}

bool RetryHandler::installOwnedCondition(RetryCondition* condition) {
  if (!installCondition(condition)) return false;
  if (std::ranges::any_of(owned_, [condition](const auto& owned) { return owned.get() == condition; })) {
    gen_warning("Attempting to install a RetryCondition that is already installed into the owned list.\n");
    return false;
  }
  owned_.emplace_back(condition);
  return true;
}

int RetryHandler::setTimeToDie(int seconds) {
  time_to_die = {.seconds = seconds, .start_tick = ut_tick_ms()};
  return time_to_die.start_tick;
}

bool RetryHandler::isTimeToDie() {
  if (!time_to_die.hasPassed(ut_tick_ms())) return false;
  trace("static bool RetryHandler::isTimeToDie(): Time limit expired");
  return true;
}
