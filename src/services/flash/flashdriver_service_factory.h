#pragma once

#include "services/servicerouter_proxy/hosting/service_factory.h"

class FlashDriver_ServerCreator {
 public:
  // A new server with one reference for the caller, or null.
  [[nodiscard]] virtual STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) = 0;

  virtual ~FlashDriver_ServerCreator() = default;
};

// A global factory without a limit, for a driver that does not derive one of its own.
class FlashDriver_ServiceFactory : public ServiceFactory {
 public:
  // `creator` stays the caller's.
  FlashDriver_ServiceFactory(FlashDriver_ServerCreator* creator, const char* name);

 protected:
  STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) override;

 private:
  FlashDriver_ServerCreator* creator_ = nullptr;
};
