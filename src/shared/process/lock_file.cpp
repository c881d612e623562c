#include "shared/process/lock_file.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/lock_file.h"
#include "platform/system.h"
#include "shared/core/allocation.h"
#include "shared/core/clock.h"
#include "shared/core/exit.h"
#include "shared/core/host_info.h"
#include "shared/core/messages.h"
#include "shared/core/scope_guard.h"
#include "shared/format/printf.h"
#include "shared/logging/halyx_log.h"
#include "shared/paths/extensions.h"
#include "shared/text/ascii.h"
#include "shared/view_path/operations.h"

// Also a node of the list of held locks, newest first.
struct gen_lockhandle {
  platform::Handle file = platform::kNoHandle;
  std::string path;
  gen_lockhandle* next = nullptr;
};

namespace {

constexpr const char* kCategory = "gen_lockfile";
constexpr int kRetryMs = 100;
constexpr int kForever = -1;

gen_lockhandle* held_locks = nullptr;

void trace(const char* text) { halyx_log_string(kCategory, text); }

std::string lockPathOf(const char* path) {
  std::string lock_path = OwnedString(gen_replace_ext(path, ".lock")).get();
  const std::string_view given = viewOf(path);
  if (!given.empty() && given.find_last_of("/\\:") == given.size() - 1) lock_path[given.size() - 1] = '_';
  return lock_path;
}

platform::LockAttempt giveUp(const char* why) {
  trace(why);
  return {{}, /*hopeless=*/true};
}

platform::LockAttempt attempt(const char* lock_path, int stale_seconds, const char* disk_id) {
  gen_lockhandle* secondary = nullptr;
  const ScopeGuard release_secondary([&] {
    if (secondary && !gen_unlockfile(secondary)) gen_warning("gen_lockfile: Not able to remove lock's lock");
  });
  if (!remove_stale_lock(lock_path, stale_seconds, disk_id, &secondary)) {
    const uint32_t error = platform::lastError();
    gen_warning("Unable to remove stale lock file: %s (errno=%d)", lock_path, error);
    return giveUp(OwnedString(gen_asprintf("remove_stale_lock failed (errno=%d)", error)).get());
  }
  if (V_access(lock_path, 0) == 0) return {};

  platform::LockAttempt created = platform::createLockFile(lock_path);
  if (created.hopeless) return giveUp("CreateFile failed");
  if (!created.file || create_lock_file(created.file.get(), disk_id, gen_getpid())) return created;
  static_cast<void>(platform::releaseLockFile(created.file.release(), lock_path));
  return giveUp("create_lock_file failed");
}

// Sleeps when there is a wait, and says whether to try again.
bool mayRetry(int wait_seconds, int64_t start) {
  if (wait_seconds == 0) return false;
  trace("sleep");
  gen_sleep_ms(kRetryMs);
  return wait_seconds == kForever || gen_time(nullptr) - start < wait_seconds;
}

}  // namespace

bool gen_lockfile(const char* path, gen_lockhandle** lock, int wait_seconds, int stale_seconds, bool* hard_error) {
  uint64_t serial = 0;
  gen_volume_serial(&serial);
  const OwnedString disk_id(gen_asprintf("Disk%I64x", serial));
  const std::string lock_path = lockPathOf(path);
  const int64_t start = gen_time(nullptr);
  trace(path);

  platform::LockAttempt result;
  do result = attempt(lock_path.c_str(), stale_seconds, disk_id.get());
  while (!result.file && !result.hopeless && mayRetry(wait_seconds, start));

  if (hard_error) *hard_error = result.hopeless;
  *lock = nullptr;
  if (result.file) {
    [[maybe_unused]] static const int installed = std::atexit(gen_unlock_all_file_locks);
    *lock = held_locks = new gen_lockhandle{result.file.release(), lock_path, held_locks};
  }
  if (!result.hopeless) trace(*lock ? "locked" : "lock failed");
  return *lock;
}

bool gen_lockfile_simple(const char* path, gen_lockhandle** lock, int wait_seconds, int stale_seconds) {
  return gen_lockfile(path, lock, wait_seconds, stale_seconds, nullptr);
}

bool gen_unlockfile(gen_lockhandle* lock) {
  gen_lockhandle** link = &held_locks;
  while (*link && *link != lock) link = &(*link)->next;
  // Null, or one that the exit handler has released before a static destructor got to it.
  if (!*link) return false;

  const std::unique_ptr<gen_lockhandle> owned(std::exchange(*link, lock->next));
  const bool closed = platform::releaseLockFile(lock->file, lock->path.c_str());
  trace(closed ? "unlocked" : "failed to unlock");
  return closed;
}

void gen_unlock_all_file_locks() {
  trace("gen_unlock_all_file_locks: called");
  gen_alloc_hooks.free = gen_noop_free;
  while (held_locks) gen_unlockfile(held_locks);
  trace("gen_unlock_all_file_locks: returning");
}

bool gen_volume_serial(uint64_t* serial) {
  static std::optional<uint32_t> cached;
  if (!cached) cached = platform::systemVolumeSerial();
  *serial = cached.value_or(0);
  return cached.has_value();
}
