#include "services/servicerouter_proxy/hosting/service_factory.h"

#include <utility>

#include "services/servicerouter_proxy/client/servicerouter_proxy.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"

constinit ServiceFactoryList* serviceFactoryList = nullptr;
constinit bool serviceCreated = false;

ServiceFactory::ServiceFactory(const char* name, int32_t max_instances, bool register_globally)
    : name_(gen_strdup(name)), max_instances_(max_instances) {
  ServiceRouter_Proxy::ensureInstance();
  if (!register_globally) return;
  if (!serviceFactoryList) serviceFactoryList = new ServiceFactoryList;
  appendToList(serviceFactoryList, this);
}

ServiceFactory::ServiceFactory(ServiceRouter_Proxy* client, const char* name, int32_t max_instances)
    : client_(client), name_(gen_strdup(name)), max_instances_(max_instances) {
  (void)client->registerServiceFactory(this, nullptr);
}

// Any client may have registered it, also one other than its own. The list goes with its last factory, so that
// unloading the library leaves nothing behind.
ServiceFactory::~ServiceFactory() {
  ServiceRouter_Proxy::forgetServiceFactoryEverywhere(this);
  if (!serviceFactoryList) return;
  serviceFactoryList->removeValue(this);
  if (serviceFactoryList->empty()) delete std::exchange(serviceFactoryList, nullptr);
}

STPSpecClass* ServiceFactory::createService(STPTransport* transport, int local_rn, int remote_rn) {
  STPSpecClass* instance = canCreate() ? create(transport, local_rn, remote_rn) : nullptr;
  if (instance) serviceCreated = created_ = true;
  return instance;
}

bool ServiceFactory::canCreate() { return max_instances_ == kUnlimited || instance_count_ < max_instances_; }

void ServiceFactory::appendToList(ServiceFactoryList* list, ServiceFactory* factory) { list->pushBack(factory); }

ServiceFactory* ServiceFactory::findByName(const ServiceFactoryList* list, const char* name) {
  if (!list || !name) return nullptr;
  for (ServiceFactory* factory : *list) {
    if (viewOf(factory->getName()) == name) return factory;
  }
  return nullptr;
}

int ServiceFactory::registeredCount(const ServiceFactoryList* list) { return list ? list->count() : 0; }
