/*
 * Writes, reads, locks and removes the files through which a zone's router publishes its port and
 * process id. All operations get their paths from `zoneFilePaths`, which yields none, one or two,
 * and both kinds of lock go through `lockAll`. A router keeps its paths and a nesting count in a
 * `ServiceRouterPortFile`, while the free functions work the paths out on each call.
 */
#include "services/servicerouter_proxy/port_files/port_file.h"

#include <utility>

#include "services/servicerouter_proxy/port_files/zone_files.h"
#include "shared/config_files/attr_file.h"
#include "shared/core/allocation.h"
#include "shared/core/host_info.h"
#include "shared/directories/create.h"
#include "shared/process/lock_file.h"
#include "shared/view_path/operations.h"

namespace {

using Paths = std::vector<std::string>;

constexpr const char* kDocumentName = "Service Router";
constexpr int kLockWaitSeconds = 20;
constexpr int kStaleLockAge = 60;
constexpr int kDirectoryMode = 0750;
constexpr int kAbsent = -1;

bool lockAll(ServiceRouterFileLock& lock, const Paths& paths, int wait_seconds, bool* hard_error) {
  const auto take = [&](const std::string& path, gen_lockhandle** handle) {
    return gen_lockfile(path.c_str(), handle, wait_seconds, kStaleLockAge, hard_error);
  };
  lock.locked1 = !paths.empty() && take(paths.front(), &lock.lock1);
  // With a single path the first lock is enough, and `locked2` stays false so that unlocking skips
  // it. If the second of two fails, the first is still held on return.
  if (!lock.locked1 || paths.size() == 1) return lock.locked1;
  lock.locked2 = take(paths.back(), &lock.lock2);
  return lock.locked2;
}

void removeAll(const Paths& paths) {
  for (const std::string& path : paths) static_cast<void>(V_remove(path.c_str()));
}

}  // namespace

bool lockServiceRouterFile(ServiceRouterFileLock* lock, const char* zone, const char* name, const char* dir) {
  return lockAll(*lock, zoneFilePaths(zone, name, dir), kLockWaitSeconds, nullptr);
}

bool unlockServiceRouterFile(ServiceRouterFileLock* lock) {
  // Emptying the caller's record first means that a second unlock finds nothing to release.
  const ServiceRouterFileLock held = std::exchange(*lock, {});
  const bool first_released = !held.locked1 || gen_unlockfile(held.lock1);
  // A statement of its own, so that the second lock is released even when releasing the first
  // failed.
  const bool second_released = !held.locked2 || gen_unlockfile(held.lock2);
  return first_released && second_released;
}

int readServiceRouterPort(const char* zone, const char* name, const char* dir) {
  for (const std::string& path : zoneFilePaths(zone, name, dir)) {
    ut_attr_file document(kDocumentName, nullptr, false);
    // Only an unreadable file leads on to the next path. The first one that can be read decides,
    // even if the answer is 0.
    if (!document.read(path.c_str())) continue;
    const int port = document.root()->getInt32Required("Port", kAbsent);
    if (port == kAbsent) return 0;
    const int pid = document.root()->getInt32Required("Pid", kAbsent);
    return pid != kAbsent && gen_process_alive(pid) ? port : 0;
  }
  return 0;
}

void removeServiceRouterFile(const char* zone, const char* name, const char* dir) {
  removeAll(zoneFilePaths(zone, name, dir));
}

ServiceRouterPortFile::ServiceRouterPortFile(int port, const char* zone, const char* name, const char* dir)
    : paths_(zoneFilePaths(zone, name, dir)) {
  if (paths_.empty()) return;
  // The writer reports whatever goes wrong.
  static_cast<void>(gen_mkdir_recursive(OwnedString(zoneFileDir()).get(), kDirectoryMode));
  ut_attr_file document(kDocumentName, nullptr, false);
  document.root()->addInt32("Port", port);
  document.root()->addInt32("Pid", gen_getpid());
  for (const std::string& path : paths_) static_cast<void>(document.write(path.c_str()));
}

bool ServiceRouterPortFile::lock(bool* hard_error) {
  // Without paths `lockAll` fails before it reaches `gen_lockfile`, so this value is what the
  // caller sees.
  if (hard_error) *hard_error = paths_.empty();
  // Only the outermost call takes the files; nested ones just raise the count.
  if (lock_count_ == 0 && !lockAll(locks_, paths_, /*wait_seconds=*/0, hard_error)) {
    unlockServiceRouterFile(&locks_);
    return false;
  }
  ++lock_count_;
  return true;
}

bool ServiceRouterPortFile::unlock() {
  if (lock_count_ > 0) --lock_count_;
  // An inner unlock reports success and keeps the files locked.
  return lock_count_ > 0 || unlockServiceRouterFile(&locks_);
}

void ServiceRouterPortFile::remove() { removeAll(paths_); }
