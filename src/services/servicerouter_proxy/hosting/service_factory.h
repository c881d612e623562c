#pragma once

#include <cstdint>

#include "shared/core/allocation.h"
#include "shared/core/ref.h"
#include "shared/libcxxutil/containers/ut_list.h"

class STPSpecClass;
class STPTransport;
class ServiceFactory;
class ServiceRouter_Proxy;

using ServiceFactoryList = UTList<ServiceFactory*>;

// This code is built to be loaded by a host, not to run as a program.
inline constexpr bool isSharedObject = true;

// The factories that registered globally, oldest first; null while there are none.
extern ServiceFactoryList* serviceFactoryList;

// Whether any factory has created a service.
extern bool serviceCreated;

// Creates the instances of one named service. A factory is a static object: it is there before the host asks for it.
class ServiceFactory {
 public:
  static constexpr int32_t kUnlimited = -1;

  // The first factory also brings the process-wide router client into being, unconnected. When destroyed, the factory
  // leaves every client that has registered it.
  ServiceFactory(const char* name, int32_t max_instances, bool register_globally);
  // Registers with `client` in place of the global list. The factory holds a reference on the client. When destroyed,
  // it leaves every client that has registered it, as the other factories do.
  ServiceFactory(ServiceRouter_Proxy* client, const char* name, int32_t max_instances);
  virtual ~ServiceFactory();
  ServiceFactory(const ServiceFactory&) = delete;
  ServiceFactory& operator=(const ServiceFactory&) = delete;

  // A new instance on `transport`, with one reference for the caller; null when the factory refuses or fails.
  [[nodiscard]] STPSpecClass* createService(STPTransport* transport, int local_rn, int remote_rn);

  virtual bool canCreate();

  // The router client calls this when a connection to an instance has finished negotiating, or has gone down.
  virtual void connectionReady(STPSpecClass* /*connection*/) {}

  const char* getName() const { return name_.get(); }
  int32_t getRN() const { return rn_; }
  int32_t getInstanceCount() const { return instance_count_; }
  bool hasCreated() const { return created_; }

  static bool anyServiceCreated() { return serviceCreated; }
  static void appendToList(ServiceFactoryList* list, ServiceFactory* factory);
  // The first factory of exactly that name; null when there is none, or `name` is null.
  static ServiceFactory* findByName(const ServiceFactoryList* list, const char* name);
  static int registeredCount(const ServiceFactoryList* list);
  static ServiceFactoryList* registeredList(ServiceFactoryList* list) { return list; }

 protected:
  [[nodiscard]] virtual STPSpecClass* create(STPTransport* transport, int local_rn, int remote_rn) = 0;

 private:
  int32_t rn_ = -1;
  Ref<ServiceRouter_Proxy> client_;
  OwnedString name_;
  int32_t max_instances_ = kUnlimited;
  int32_t instance_count_ = 0;  // instances are not counted, so a limit of 0 is the only one that refuses
  bool created_ = false;
};
