#pragma once

#include <gtest/gtest.h>

#include <string>

// What `action` writes to standard error, with "\n" line ends on both systems.
template <typename Action>
std::string stderrOf(Action&& action) {
  testing::internal::CaptureStderr();
  action();
  return testing::internal::GetCapturedStderr();
}
