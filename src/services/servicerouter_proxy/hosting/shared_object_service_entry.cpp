#include "services/servicerouter_proxy/hosting/shared_object_service_entry.h"

#include <utility>

SharedObjectServiceEntry::SharedObjectServiceEntry(STPSpecClass* connection, std::unique_ptr<HostFuncListener> listener,
                                                   HostWakeCallback wake, int host_id)
    : listener_(std::move(listener)), connection_(connection), wake_(wake), host_id_(host_id) {}

SharedObjectServiceEntry::~SharedObjectServiceEntry() {
  STPTransport* transport = connection_->getTransport();
  if (!transport) return;
  transport->disconnect(nullptr);
  // Requests that were held back would keep the service alive for ever.
  transport->discardDelayed();
  connection_->forgetDelayed();
}
