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

int64_t initializeService(const char* serviceName, int* hostWriteStart, int* hostWriteLength, int* hostWriteCapacity,
                          char** hostWriteData, STPNotifyCallback hostNotify, int hostTransportId,
                          int** serviceWriteStart, int** serviceWriteLength, int** serviceWriteCapacity,
                          char*** serviceWriteData, STPNotifyCallback* serviceNotify, int* serviceTransportId,
                          HostWakeCallback hostWake, int hostId, const char* libraryPath) {
  if (!sharedObjectInitCalled) {
    gen_error("_init not called in shared object.\n");
    return SharedObjectServiceTable::kNoHandle;
  }
  gen_init_log_context_done = true;  // the thread, and with it the context, is the host's
  gen_init_module(libraryPath, /*hook_argument=*/0, kViewPathFast);

  if (!services) services = new SharedObjectServiceTable;
  const int32_t handle =
      services->addService(serviceName, hostWriteStart, hostWriteLength, hostWriteCapacity, hostWriteData, hostNotify,
                           hostTransportId, serviceWriteStart, serviceWriteLength, serviceWriteCapacity,
                           serviceWriteData, serviceNotify, serviceTransportId, hostWake, hostId);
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
