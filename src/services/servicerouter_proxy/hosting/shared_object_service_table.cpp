#include "services/servicerouter_proxy/hosting/shared_object_service_table.h"

#include "services/servicerouter_proxy/hosting/service_factory.h"
#include "shared/core/fatal.h"
#include "shared/core/scope_guard.h"

namespace {

// A request was held back during a call that has returned since. The host may write nothing more until it is answered.
bool hasOverdueRequest(const STPTransport& transport) { return transport.hasDelayed() && !STPTransport::isNested(); }

}  // namespace

SharedObjectServiceTable::~SharedObjectServiceTable() {
  while (!entries_.empty()) removeService(entries_.begin()->first);
}

int32_t SharedObjectServiceTable::addService(const char* name, int* host_start, int* host_length, int* host_capacity,
                                             char** host_data, STPNotifyCallback host_notify, int host_transport_id,
                                             int** service_start, int** service_length, int** service_capacity,
                                             char*** service_data, STPNotifyCallback* service_notify,
                                             int* service_transport_id, HostWakeCallback host_wake, int host_id) {
  if (!serviceFactoryList) return kNoHandle;

  auto transport = Ref<STPTransport>::adopt(new STPTransport(STPTransport::kDefaultBufferSize));
  transport->attachSharedBuffers(/*client_side=*/false, host_start, host_length, host_capacity, host_data, host_notify,
                                 host_transport_id);
  transport->exportWriteBuffer(service_start, service_length, service_capacity, service_data);
  ScopeGuard clear_cells([&] {
    *service_start = *service_length = *service_capacity = nullptr;
    *service_data = nullptr;
    *service_notify = nullptr;
    *service_transport_id = 0;
  });
  if (!transport->getNotifyCallback(service_notify, service_transport_id)) return kNoHandle;

  ServiceFactory* factory = ServiceFactory::findByName(serviceFactoryList, name);
  if (!factory) return kNoHandle;
  auto connection = Ref<STPSpecClass>::adopt(factory->createService(transport.get(), kServiceRN, kHostRN));
  if (!connection) return kNoHandle;
  clear_cells.dismiss();

  const int32_t handle = ++last_handle_;
  auto listener = std::make_unique<HostFuncListener>(host_wake, host_id, transport.get());
  entries_[handle] =
      std::make_unique<SharedObjectServiceEntry>(connection.get(), std::move(listener), host_wake, host_id);
  connection.reset();
  transport.reset();
  GEN_ASSERT_TEXT(getConnection(handle)->getRefCount() == 1, "conn->getNumRefs() == 1");
  GEN_ASSERT_TEXT(getTransport(handle) && getTransport(handle)->getRefCount() == 2, "t->getRefCount() == 2");
  return handle;
}

bool SharedObjectServiceTable::removeService(int32_t handle) { return !entries_.extract(handle).empty(); }

STPSpecClass* SharedObjectServiceTable::getConnection(int32_t handle) const {
  const SharedObjectServiceEntry* entry = findEntry(handle);
  return entry ? entry->getConnection() : nullptr;
}

STPTransport* SharedObjectServiceTable::getTransport(int32_t handle) const {
  const STPSpecClass* connection = getConnection(handle);
  return connection ? connection->getTransport() : nullptr;
}

void SharedObjectServiceTable::driveIdle(int32_t handle) {
  const SharedObjectServiceEntry* entry = findEntry(handle);
  const Ref<STPTransport> transport(getTransport(handle));
  if (!transport || !(transport->wantsRead() || hasOverdueRequest(*transport))) return;
  transport->handleRead(nullptr);
  if (hasOverdueRequest(*transport)) transport->parsePackets(nullptr);
  // An entry that has gone meanwhile has disconnected the transport, which then has no output.
  if (transport->hasOutput()) entry->wakeHost();
}

SharedObjectServiceEntry* SharedObjectServiceTable::findEntry(int32_t handle) const {
  const auto found = entries_.find(handle);
  return found == entries_.end() ? nullptr : found->second.get();
}
