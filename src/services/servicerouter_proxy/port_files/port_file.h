#pragma once

#include <string>
#include <vector>

struct gen_lockhandle;

// The port file of a zone holds "Port" and "Pid" of its router. `zone`, `name` and `dir` are as in zone_files.h.

// The locks that a caller holds on the files of one zone.
struct ServiceRouterFileLock {
  bool locked1 = false;
  bool locked2 = false;
  gen_lockhandle* lock1 = nullptr;
  gen_lockhandle* lock2 = nullptr;
};

// Waits up to 20 seconds for each file. Unlock also after a failure, since the first lock may be held.
[[nodiscard]] bool lockServiceRouterFile(ServiceRouterFileLock* lock, const char* zone, const char* name,
                                         const char* dir);

// Releases whatever is held; false when that fails.
bool unlockServiceRouterFile(ServiceRouterFileLock* lock);

// The port of the zone's router; 0 when there is no usable file, or its process has gone.
int readServiceRouterPort(const char* zone, const char* name, const char* dir);

void removeServiceRouterFile(const char* zone, const char* name, const char* dir);

// A router's own port file. Construction writes it; destruction neither unlocks nor removes it.
class ServiceRouterPortFile {
 public:
  ServiceRouterPortFile(int port, const char* zone, const char* name, const char* dir);
  ServiceRouterPortFile(const ServiceRouterPortFile&) = delete;
  ServiceRouterPortFile& operator=(const ServiceRouterPortFile&) = delete;

  // Locks nest. `lock` does not wait; `*hard_error`, which may be null, says that trying again is of no use.
  [[nodiscard]] bool lock(bool* hard_error);
  bool unlock();

  void remove();

 private:
  std::vector<std::string> paths_;
  ServiceRouterFileLock locks_;
  int lock_count_ = 0;
};
