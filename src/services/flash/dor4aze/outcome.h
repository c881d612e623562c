#pragma once

#include <cstdint>

#include "services/flash/driver_api/einfo.h"

// How an operation has gone so far. Its first error stays.
//
// Workers take an `einfo*` that is null when the host asked for no record. They must notice their errors all the
// same, so this then keeps a record of its own. The one exception is the bank set-up before an erase or a program
// (bank_setup.h): without a record, its failure stops neither.
class Outcome {
 public:
  explicit Outcome(einfo* record = nullptr) : record_(record ? *record : own_) {}
  Outcome(const Outcome&) = delete;
  Outcome& operator=(const Outcome&) = delete;

  [[nodiscard]] bool failed() const { return record_.id != 0; }

  void fail(int32_t id, const char* format, ...);

  // Takes the result of a step that had a record of its own.
  void add(const einfo& step);

  // For the workers that this one calls; never null.
  einfo* record() const { return &record_; }

 private:
  einfo own_{};
  einfo& record_;
};
