#pragma once

#include <cstdint>

// The values of `einfo::id`. A host may report others.
struct EInfoId {
  enum : int32_t {
    kSuccess = 0,
    kFailed = -1,  // the text says why
    kWriteProtected = 2,
    kBadRequest = 4,
    kUnimplemented = 5,  // or not supported for this bank
  };
};

// The outcome of a driver operation or a host call.
struct einfo {
  int32_t id = EInfoId::kSuccess;
  char str[256] = {};  // always terminated
};
