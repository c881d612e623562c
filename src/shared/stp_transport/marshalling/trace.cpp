#include "shared/stp_transport/marshalling/trace.h"

void beginTraceLine(STPLog* log, STPSpecClass* endpoint, const char* verb, const char* message_name) {
  log->logStart(endpoint, false);
  log->append(verb);
  log->append(message_name);
  log->append(": ");
}
