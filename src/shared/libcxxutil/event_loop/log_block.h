#pragma once

#include "shared/logging/halyx_log.h"

// A named scope of the host's log that lasts as long as the object.
class [[nodiscard]] LogBlock {
 public:
  explicit LogBlock(const char* name, bool enabled = true) : entered_(enabled) {
    if (entered_) halyx_scope_enter(&halyx_stack_scope, name);
  }
  ~LogBlock() {
    if (entered_) halyx_scope_exit(&halyx_stack_scope);
  }
  LogBlock(const LogBlock&) = delete;
  LogBlock& operator=(const LogBlock&) = delete;

 private:
  bool entered_ = false;
};
