#include "services/flash/flashdriver_service_factory.h"

#include "shared/core/fatal.h"

FlashDriver_ServiceFactory::FlashDriver_ServiceFactory(FlashDriver_ServerCreator* creator, const char* name)
    : ServiceFactory(name, kUnlimited, /*register_globally=*/true), creator_(creator) {
  GEN_ASSERT(isSharedObject);
}

STPSpecClass* FlashDriver_ServiceFactory::create(STPTransport* transport, int local_rn, int remote_rn) {
  return creator_->create(transport, local_rn, remote_rn);
}
