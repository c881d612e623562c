#pragma once

#include <cstdint>

#include "shared/core/allocation.h"
#include "shared/core/ref.h"
#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/transport/stp_transport.h"

// A service in a library that this process loads, reached over a loopback pair: this is the host's side of
// `initializeService`. Destroying it shuts the service down; the library stays loaded.
class SharedObjectConnection {
 public:
  SharedObjectConnection() = default;
  virtual ~SharedObjectConnection();
  SharedObjectConnection(const SharedObjectConnection&) = delete;
  SharedObjectConnection& operator=(const SharedObjectConnection&) = delete;

  // Loads the library, as named or with ".dll" or ".so", creates the service, and attaches and negotiates
  // `connection`. Call it once.
  [[nodiscard]] bool connect(const char* library_name, const char* service_name, STPSpecClass* connection);

  STPTransport* getTransport() const { return transport_.get(); }

 private:
  using Wake = void(int host_id);

  [[nodiscard]] bool load(const char* library_name);
  [[nodiscard]] bool findEntryPoints();
  [[nodiscard]] bool createService(const char* service_name);
  [[nodiscard]] bool negotiateService();

  Ref<STPTransport> transport_;
  Ref<STPSpecClass> connection_;
  OwnedString library_name_;
  // Never closed: the library stays loaded for the life of the process, also after its service has been shut down. A
  // transport that the caller's connection keeps may still hold the library's notify callback.
  void* library_ = nullptr;
  int32_t service_handle_ = -1;
  int32_t id_ = 0;

  int64_t (*initializeService_)(const char*, int*, int*, int*, char**, STPNotifyCallback, int, int**, int**, int**,
                                char***, STPNotifyCallback*, int*, Wake*, int, const char*) = nullptr;
  int (*negotiate_)(int) = nullptr;
  void (*shutdownService_)(int) = nullptr;
  void (*driveIdle_)(int) = nullptr;
};

// The wake callback that the library gets: reads what the connection of this id has been sent, if it still exists.
void sharedObjectWake(int id);

void registerSharedObjectConnection(int id, SharedObjectConnection* connection);
void unregisterSharedObjectConnection(int id);
// Null for an unknown id.
SharedObjectConnection* findSharedObjectConnection(int id);
