#include "platform/handles.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/posix/native_path.h"
#include "platform/system.h"

// A handle is a descriptor, for a process too. All are closed on exec; a child gets its three as duplicates.
namespace platform {
namespace {

int waitForAny(std::span<const Waitable> waitables, uint32_t start, int ms) {
  std::vector<pollfd> polled;
  for (const Waitable& waitable : waitables) {
    if (waitable.handle < 0) return kWaitFailed;
    polled.push_back({waitable.handle, static_cast<short>(waitable.for_writing ? POLLOUT : POLLIN), 0});
  }
  const auto remaining = [&] { return ms < 0 ? -1 : std::max(0, ms - static_cast<int>(tickCount() - start)); };
  while (poll(polled.data(), polled.size(), remaining()) < 0) {
    if (errno != EINTR) return kWaitFailed;
  }
  const auto ready = std::ranges::find_if(polled, &pollfd::revents);
  if (ready == polled.end()) return kWaitTimedOut;
  return ready->revents & POLLNVAL ? kWaitFailed : static_cast<int>(ready - polled.begin());
}

}  // namespace

bool closeHandle(Handle handle) {
  siginfo_t ignored;
  waitid(P_PIDFD, handle, &ignored, WEXITED | WNOHANG);  // lets an ended child go; any other handle just fails
  return close(handle) == 0;
}

OwnedHandle inheritableCopy(Handle handle) { return OwnedHandle(fcntl(handle, F_DUPFD_CLOEXEC, STDERR_FILENO + 1)); }

Handle standardHandle(int number) { return number; }
Handle handleOfDescriptor(int descriptor) { return descriptor; }
Handle handleOfStream(FILE* stream) { return fileno(stream); }
int descriptorOfHandle(Handle handle) { return handle; }

OwnedHandle createOutputFile(const char* path) {
  return OwnedHandle(open(toNativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

int waitFor(std::span<const Waitable> waitables, bool all, int ms) {
  if (waitables.empty()) return kWaitFailed;
  const uint32_t start = tickCount();
  if (!all) return waitForAny(waitables, start, ms);
  for (const Waitable& waitable : waitables) {
    if (const int result = waitForAny({&waitable, 1}, start, ms); result != 0) return result;
  }
  return 0;
}

}  // namespace platform
