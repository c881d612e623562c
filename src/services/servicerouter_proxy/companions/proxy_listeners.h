#pragma once

#include "shared/core/ref.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"

class ServiceRouter_Proxy;

// Listeners stay their creator's; the router client never deletes one.

// Hears of every service connection that ends.
class ConnectionDiedListener {
 public:
  // Keeps the watched connection, if there is one, alive.
  explicit ConnectionDiedListener(STPSpecClass* connection = nullptr) : connection_(connection) {}
  virtual ~ConnectionDiedListener() = default;

  virtual void connectionDied(STPSpecClass* /*connection*/) {}

  // Whether the end of the watched connection takes the listener off the client's list.
  virtual bool removeOnDeath() { return false; }

  STPSpecClass* getConnection() const { return connection_.get(); }

 private:
  Ref<STPSpecClass> connection_;
};

// Hears, once, that the client is about to leave the router.
class SRProxyShutdownListener {
 public:
  explicit SRProxyShutdownListener(void* data = nullptr) : data_(data) {}
  virtual ~SRProxyShutdownListener() = default;

  virtual void proxyShutdown(ServiceRouter_Proxy* client) = 0;

 protected:
  void* data_ = nullptr;  // for the subclass
};
