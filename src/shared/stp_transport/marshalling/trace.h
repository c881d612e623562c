#pragma once

#include <utility>

#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/marshalling/fields.h"

// Starts a line such as "RECV: detect: ", where `verb` is "RECV: ".
void beginTraceLine(STPLog* log, STPSpecClass* endpoint, const char* verb, const char* message_name);

// Ends a line with the fields of one direction.
template <Direction kDirection, typename... Fields>
void endTraceLine(STPLog* log, STPSpecClass* endpoint, const Fields&... fields) {
  const char* before = "";
  const auto print = [&](const char* name, const auto& value) {
    printField(log, std::exchange(before, ", "), name, value);
  };
  forEachField<kDirection>(print, fields...);
  log->append("\n");
  log->logEnd(endpoint, false);
}

// A whole line; nothing when `log` is null.
template <Direction kDirection, typename... Fields>
void traceLine(STPLog* log, STPSpecClass* endpoint, const char* verb, const char* message_name,
               const Fields&... fields) {
  if (!log) return;
  beginTraceLine(log, endpoint, verb, message_name);
  endTraceLine<kDirection>(log, endpoint, fields...);
}
