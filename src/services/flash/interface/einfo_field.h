#pragma once

#include <cstdint>

#include "shared/core/allocation.h"

class STPLog;
class STPMessage;
class STPReceivedMessage;

// The outcome of a request or a host call, as a message carries it. Drivers work with `einfo` instead.
struct EInfoField {
  // Both work inside the structure that the caller has opened.
  void write(STPMessage* message) const;
  void read(STPReceivedMessage* message);

  // {id:0x5 str:"abc"}
  void print(STPLog* log) const;

  int32_t id = 0;
  OwnedString str;  // null when there is no text
};
