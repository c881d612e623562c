#include "services/servicerouter_proxy/companions/forwarding_log.h"

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/core/host_info.h"
#include "shared/core/program.h"

void ForwardingSTPLog::beginLine(STPSpecClass* originator) {
  if (!originator) originator = client_;
  printf("%s: %s(%d): %s(%d,%d): ", OwnedString(newTimestamp()).get(), gen_getprogname(), gen_getpid(),
         originator->getGroupName(), originator->getLocalRN(), originator->getRemoteRN());
}

// The message is not traced: its own line would overwrite this one, and be forwarded in turn without end.
void ForwardingSTPLog::writeLine(const char* line) {
  client_->setSendLog(nullptr);
  client_->send_LogMessageEvent(line, /*synchronous=*/false, nullptr, nullptr);
  client_->STPSpecClass::setLog(client_->getLog());
}
