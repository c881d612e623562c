#include "shared/stp_transport/marshalling/fields.h"

void printValue(STPLog* log, const char* text) {
  log->append("\"");
  log->append(text);
  log->append("\"");
}
