#pragma once

#include <utility>

#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/marshalling/fields.h"

// Starts a line such as "RECV: detect: ", where `verb` is "RECV: ".
void beginTraceLine(STPLog* log, STPSpecClass* endpoint, const char* verb, const char* message_name);

// Ends a line with the fields of one direction.
template <Direction kDirection, typename... Fields>
void endTraceLine(STPLog* log, STPSpecClass* endpoint, const Fields&... fields) {
  // The separator is a constant here, so it goes in without being measured.
  bool first = true;
  const auto print = [&](const char* name, const auto& value) {
    if (!std::exchange(first, false)) log->append(", ");
    printField(log, name, value);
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
