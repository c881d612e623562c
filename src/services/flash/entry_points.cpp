#include "services/flash/entry_points.h"

#include <utility>

#include "services/servicerouter_proxy/hosting/shared_object_service_table.h"
#include "shared/core/messages.h"
#include "shared/startup/startup.h"
#include "shared/view_path/view_path.h"

constinit bool sharedObjectInitCalled = false;

namespace {

bool mark_shared_object_init() { return sharedObjectInitCalled = true; }
[[maybe_unused]] const bool marked_at_load = mark_shared_object_init();

// Null while there is no service. It is not destroyed at exit, when the cells of a forgotten service may be gone.
constinit SharedObjectServiceTable* services = nullptr;

void dropTableIfEmpty() {
  if (services && services->count() == 0) delete std::exchange(services, nullptr);
}

}  // namespace

int64_t initializeService(const char* service_name, int* host_write_start, int* host_write_length,
                          int* host_write_capacity, char** host_write_data, STPNotifyCallback host_notify,
                          int host_transport_id, int** service_write_start, int** service_write_length,
                          int** service_write_capacity, char*** service_write_data, STPNotifyCallback* service_notify,
                          int* service_transport_id, HostWakeCallback host_wake, int host_id,
                          const char* library_path) {
  if (!sharedObjectInitCalled) {
    gen_error("_init not called in shared object.\n");
    return SharedObjectServiceTable::kNoHandle;
  }
  gen_init_log_context_done = true;  // the thread, and with it the context, is the host's
  gen_init_module(library_path, /*hook_argument=*/0, kViewPathFast);

  if (!services) services = new SharedObjectServiceTable;
  const int32_t handle = services->addService(service_name, host_write_start, host_write_length, host_write_capacity,
                                              host_write_data, host_notify, host_transport_id, service_write_start,
                                              service_write_length, service_write_capacity, service_write_data,
                                              service_notify, service_transport_id, host_wake, host_id);
  dropTableIfEmpty();
  return handle;
}

int negotiate(int handle) {
  const Ref<STPSpecClass> connection(services ? services->getConnection(handle) : nullptr);
  if (!connection) return 0;
  connection->negotiate(nullptr, nullptr);
  return connection->isNegotiated() ? 1 : 0;
}

void driveIdle(int handle) {
  if (services) services->driveIdle(handle);
}

void shutdownService(int handle) {
  if (services) services->removeService(handle);
  dropTableIfEmpty();
}
