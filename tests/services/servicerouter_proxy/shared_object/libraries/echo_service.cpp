#include "echo.h"
#include "services/servicerouter_proxy/hosting/service_factory.h"

namespace {

struct EchoFactory : ServiceFactory {
  EchoFactory() : ServiceFactory("echo", kUnlimited, /*register_globally=*/true) {}

  STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) override {
    auto* service = new EchoEnd(/*is_service=*/true);
    service->setTransport(transport, local_rn, remote_rn, 0);
    return service;
  }
} factory;

}  // namespace

extern "C" int liveServices() { return EchoEnd::alive; }
