#include "services/servicerouter_proxy/companions/direct_connect_listener.h"

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/core/fatal.h"

DirectConnect_STPSocketListener::DirectConnect_STPSocketListener(STPTransport* transport, ServiceRouter_Proxy* client,
                                                                 STPLog* log)
    : STPSocketListener(transport), client_(client), own_log_(log == client->getLog() ? nullptr : log) {}

DirectConnect_STPSocketListener::~DirectConnect_STPSocketListener() {
  if (ref_count_ != 0) gen_fatal(1, "Improper use of reference counting on DirectConnect object.\n");
}

DirectConnect_STPSocketListener* DirectConnect_STPSocketListener::ref() {
  ++ref_count_;
  return this;
}

void DirectConnect_STPSocketListener::unref() {
  if (--ref_count_ <= 0) delete this;
}

void DirectConnect_STPSocketListener::handleRead() {
  const Ref alive(this);
  getTransport()->handleRead(nullptr);
  if (!getTransport()->isListening()) return;
  STPError error;
  const bool accepted = getTransport()->tryAccept(/*close_listening=*/true, &error);
  reportAccept(accepted, error);
}

void DirectConnect_STPSocketListener::acceptIfWaiting() {
  if (!getTransport()->isListening()) return;
  getTransport()->serviceOnce(0, nullptr);
  STPError error;
  if (getTransport()->tryAccept(/*close_listening=*/true, &error)) reportAccept(true, error);
}

void DirectConnect_STPSocketListener::reportAccept(bool accepted, const STPError& error) {
  STPLog* log = own_log_ ? own_log_ : client_->getLog();
  if (!log) return;
  log->logStart(client_.get(), /*sending=*/false);
  log->append(accepted && !error.failed() ? "Accepted direct connection" : "Failed to accept direct connection");
  if (error.failed()) log->printf(": Error code %d", error.code);
  if (error.failed() && error.message && *error.message) log->printf(": %s", error.message);
  log->append(".\n");
  log->logEnd(client_.get(), /*sending=*/false);
}
