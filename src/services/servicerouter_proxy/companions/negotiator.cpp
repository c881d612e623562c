#include "services/servicerouter_proxy/companions/negotiator.h"

#include <algorithm>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/core/messages.h"
#include "shared/libcxxutil/event_loop/idle_notifier.h"

Negotiator::~Negotiator() {
  if (!pending_.empty()) leaveIdleLoop();
}

void Negotiator::add(STPSpecClass* connection, int plugin_id, ServiceFactory* factory) {
  auto owned = Ref<STPSpecClass>::adopt(connection);
  STPError error;
  connection->sendNegotiate(/*synchronous=*/false, nullptr, &error);
  if (error.failed()) return gen_warning("failed to negotiate - %s\n", error.message);

  pending_.push_back({std::move(owned), plugin_id, factory});
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->addIdler(this);
}

void Negotiator::forget(const ServiceFactory* factory) {
  for (PendingNegotiation& entry : pending_) {
    if (entry.factory == factory) entry.factory = nullptr;
  }
}

void Negotiator::idle(IdleNotifier* /*notifier*/) {
  const Ref client(client_);
  const auto is_over = [](const PendingNegotiation& entry) {
    return entry.connection->isDisconnected() || entry.connection->isNegotiated();
  };
  // A factory may run the event loop, and so change the list.
  for (auto over = pending_.end(); (over = std::ranges::find_if(pending_, is_over)) != pending_.end();) {
    const PendingNegotiation entry = std::move(*over);
    pending_.erase(over);
    client->finishServedConnection(entry.connection.get(), entry.factory);
  }
  if (pending_.empty()) leaveIdleLoop();
}

void Negotiator::leaveIdleLoop() {
  if (IdleNotifier* notifier = IdleNotifier::getGlobal()) notifier->removeIdler(this);
}
