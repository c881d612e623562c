#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "services/servicerouter_proxy/hosting/shared_object_service_entry.h"

// The services that a host has created in its own process, by their handles.
class SharedObjectServiceTable {
 public:
  static constexpr int32_t kNoHandle = -1;

  // The two ends of every such connection.
  static constexpr int kHostRN = 1;
  static constexpr int kServiceRN = 2;

  ~SharedObjectServiceTable();

  // Creates the named service on a new direct-mode transport. The `host_` arguments describe the host's half of the
  // pair, and the `service_` arguments receive the other half. Handles count up from 1; after kNoHandle, whatever has
  // been stored through the `service_` arguments is null or 0.
  [[nodiscard]] int32_t addService(const char* name, int* host_start, int* host_length, int* host_capacity,
                                   char** host_data, STPNotifyCallback host_notify, int host_transport_id,
                                   int** service_start, int** service_length, int** service_capacity,
                                   char*** service_data, STPNotifyCallback* service_notify, int* service_transport_id,
                                   HostWakeCallback host_wake, int host_id);

  // False for an unknown handle.
  bool removeService(int32_t handle);

  int count() const { return static_cast<int>(entries_.size()); }

  // Null for an unknown handle.
  STPSpecClass* getConnection(int32_t handle) const;
  STPTransport* getTransport(int32_t handle) const;

  // Handles what the host has written, and then wakes it if it has not taken all the output. The host may destroy the
  // service, and this table, from its callbacks.
  void driveIdle(int32_t handle);

 private:
  SharedObjectServiceEntry* findEntry(int32_t handle) const;

  int32_t last_handle_ = 0;
  std::map<int32_t, std::unique_ptr<SharedObjectServiceEntry>> entries_;
};
