// The lines of an STPLog are filed in the host log under the log name of the endpoint that writes them.

#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/messages/stp_log.h"

namespace {

const char* categoryOf(const STPSpecClass* originator) {
  return originator ? originator->getLogName() : "NULL originator";
}

}  // namespace

void STPLog::logStart(STPSpecClass* originator, bool /*sending*/) {
  if (length_ != 0) discardUnfinishedLine(categoryOf(originator));
  beginLine(originator);
}

void STPLog::logEnd(STPSpecClass* originator, bool /*sending*/) { finishLine(categoryOf(originator)); }
