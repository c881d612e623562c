#pragma once

#include "shared/libcxxutil/strings/ut_string.h"

// A text with a number, and two more numbers for whoever keeps it.
struct UTIdText {
  UTIdText() = default;
  UTIdText(const UTString& initial_text, int initial_id) : id(initial_id), text(initial_text) {}
  UTIdText(const char* initial_text, int initial_id) : id(initial_id), text(initial_text) {}
  virtual ~UTIdText() = default;

  int id = 0;
  UTString text;
  int extra[2] = {};
};
