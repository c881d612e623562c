#pragma once

#include <memory>

#include "services/servicerouter_proxy/hosting/host_func_listener.h"
#include "shared/core/ref.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"

// One service instance that runs inside its host's process.
class SharedObjectServiceEntry {
 public:
  SharedObjectServiceEntry(STPSpecClass* connection, std::unique_ptr<HostFuncListener> listener, HostWakeCallback wake,
                           int host_id);

  // Disconnects the transport. A call that is still in progress keeps the service alive for a moment, but its waits
  // end, and neither the host's cells nor its callbacks are used again.
  ~SharedObjectServiceEntry();

  STPSpecClass* getConnection() const { return connection_.get(); }

  void wakeHost() const { wake_(host_id_); }

 private:
  std::unique_ptr<HostFuncListener> listener_;
  Ref<STPSpecClass> connection_;
  HostWakeCallback wake_ = nullptr;
  int host_id_ = 0;
};
