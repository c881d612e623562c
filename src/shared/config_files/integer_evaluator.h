#pragma once

#include <cstdint>

// Tells the evaluator what names and functions mean. `quiet` marks an operand whose value cannot matter.
class ut_simple_integer_evaluator_client_interface {
 public:
  // The text that a name stands for, a number or an expression; null counts as 0.
  virtual const char* valueOf(const char* name, bool quiet) = 0;
  // The arguments are names as written, strings unquoted and numbers in signed decimal.
  virtual uint64_t callFunction(const char* name, int argc, char** args, bool quiet) = 0;

 protected:
  ~ut_simple_integer_evaluator_client_interface() = default;
};

// Computes integer expressions in unsigned 64-bit arithmetic. The operators are those of C without / % ~ and
// assignment, but those of equal precedence group to the right.
class ut_simple_integer_evaluator {
 public:
  explicit ut_simple_integer_evaluator(ut_simple_integer_evaluator_client_interface* client) : client_(client) {}

  // A faulty part is reported and counts as 0. When `quiet`, every name is 0 without being looked up.
  uint64_t evaluate(const char* text, bool quiet);

  // Whether the last expression was nested too deeply to be evaluated at all. That was reported, and its value was 0.
  bool gaveUp() const { return gave_up_; }
  // Whether the last expression had a fault that was reported, or was given up.
  bool faulty() const { return faulty_; }

 private:
  ut_simple_integer_evaluator_client_interface* client_;
  bool gave_up_ = false;
  bool faulty_ = false;
};
