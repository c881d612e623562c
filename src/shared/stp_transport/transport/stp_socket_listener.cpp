#include "shared/stp_transport/transport/stp_socket_listener.h"

#include "shared/libcxxutil/event_loop/idle_notifier.h"

STPSocketListener::STPSocketListener(STPTransport* transport) : transport_(transport) {
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->addSocketListener(this);
}

STPSocketListener::~STPSocketListener() { leaveEventLoop(); }

void STPSocketListener::leaveEventLoop() {
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->removeSocketListener(this);
}
