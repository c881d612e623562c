#include "services/servicerouter_proxy/hosting/host_func_listener.h"

#include "shared/libcxxutil/event_loop/idle_notifier.h"

HostFuncListener::HostFuncListener(HostWakeCallback wake, int host_id, STPTransport* transport)
    : wake_(wake), host_id_(host_id), transport_(transport) {
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->addSocketListener(this);
}

HostFuncListener::~HostFuncListener() {
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->removeSocketListener(this);
}

void HostFuncListener::handleRead() {
  // The host may shut the service down, which deletes this listener and disconnects the transport.
  const Ref<STPTransport> transport = transport_;
  wake_(host_id_);
  if (transport->wantsRead()) transport->handleRead(nullptr);
}
