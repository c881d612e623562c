#include "platform/event_wait.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct ProcedureCall {
  void (*procedure)(uintptr_t) = nullptr;
  uintptr_t argument = 0;
};

// Windows posts one message for each request; here the next wait uses the requests up.
constinit std::vector<pollfd> socket_requests;
constinit std::vector<ProcedureCall> procedure_calls;
constinit uintptr_t last_window = 0;

bool runProcedureCalls() {
  if (procedure_calls.empty()) return false;
  while (!procedure_calls.empty()) {
    const ProcedureCall call = procedure_calls.front();
    procedure_calls.erase(procedure_calls.begin());
    call.procedure(call.argument);
  }
  return true;
}

short pollEvents(int events) {
  return (events & (kReadEvent | kAcceptEvent) ? POLLIN : 0) | (events & kWriteEvent ? POLLOUT : 0) |
         (events & kOutOfBandEvent ? POLLPRI : 0) | (events & kCloseEvent ? POLLRDHUP : 0);
}

WaitResult failure(int error) { return {.reason = WaitResult::kFailed, .failure = std::strerror(error)}; }

}  // namespace

Window createHiddenWindow(const char*, const char*) { return reinterpret_cast<Window>(++last_window); }

void destroyHiddenWindow(Window, const char*) {}

void dispatchMessages(Window, WindowMessage) {}

void discardMessages(Window, WindowMessage) {}

void requestSocketMessages(Socket socket, Window, WindowMessage, int events) {
  std::erase_if(socket_requests, [socket](const pollfd& request) { return request.fd == socket; });
  if (events == 0) return;
  setSocketBlocking(socket, false);
  socket_requests.push_back({socket, pollEvents(events), 0});
}

WaitResult waitForEvents(std::span<const WaitHandle> handles, int timeout_ms) {
  std::vector<pollfd> polled = std::exchange(socket_requests, {});
  if (handles.size() > kMaxWaitHandles) return failure(EINVAL);
  if (runProcedureCalls()) return {.reason = WaitResult::kProcedureCalled};

  const size_t first_handle = polled.size();
  for (WaitHandle handle : handles) polled.push_back({static_cast<int>(reinterpret_cast<intptr_t>(handle)), POLLIN, 0});
  const int ready = poll(polled.data(), polled.size(), timeout_ms);
  // A signal handler is this system's asynchronous procedure.
  if (ready < 0) return errno == EINTR ? WaitResult{.reason = WaitResult::kProcedureCalled} : failure(errno);

  for (size_t i = 0; i < handles.size(); ++i) {
    const short events = polled[first_handle + i].revents;
    if (events & POLLNVAL) return failure(EBADF);
    if (events) return {.reason = WaitResult::kSignalled, .index = i};
  }
  return {.reason = ready > 0 ? WaitResult::kInput : WaitResult::kTimedOut};
}

void waitForProcedureCalls() {
  if (!runProcedureCalls()) pause();
}

void queueProcedureCall(void (*procedure)(uintptr_t), uintptr_t argument) {
  procedure_calls.push_back({procedure, argument});
}

}  // namespace platform
