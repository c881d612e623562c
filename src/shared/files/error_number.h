#pragma once

#include <cerrno>

#include "shared/core/scope_guard.h"

// Puts the present errno back at the end of the scope.
[[nodiscard]] inline auto keepErrno() {
  return ScopeGuard([error = errno] { errno = error; });
}

// The result of `call`, which is made again, ten times at most, while it gives `failure` with errno set to `error`.
template <typename Failure, typename Call>
auto retried(int error, Failure failure, Call call) {
  constexpr int kMaxRetries = 10;
  for (int retries = 0;; ++retries) {
    errno = 0;
    const auto result = call();
    if (result != failure || errno != error || retries == kMaxRetries) return result;
  }
}
