#pragma once

#include <vector>

#include "shared/core/ref.h"
#include "shared/libcxxutil/event_loop/idler.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"

class ServiceFactory;
class ServiceRouter_Proxy;

// Sees the connections that a client has accepted through their negotiation without blocking. It is in the idle loop
// while it has any.
class Negotiator final : public Idler {
 public:
  explicit Negotiator(ServiceRouter_Proxy* client) : client_(client) {}
  ~Negotiator();
  Negotiator(const Negotiator&) = delete;
  Negotiator& operator=(const Negotiator&) = delete;

  // Takes over the caller's reference on `connection`.
  void add(STPSpecClass* connection, int plugin_id, ServiceFactory* factory);
  // The connections of a factory that goes away are still seen through, but no longer told to it.
  void forget(const ServiceFactory* factory);

  void idle(IdleNotifier* notifier) override;
  bool idlesInNestedLoops() override { return false; }

 private:
  struct PendingNegotiation {
    Ref<STPSpecClass> connection;
    int plugin_id = 0;
    ServiceFactory* factory = nullptr;
  };

  void leaveIdleLoop();

  ServiceRouter_Proxy* client_ = nullptr;
  std::vector<PendingNegotiation> pending_;
};
