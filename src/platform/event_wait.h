#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/socket.h"

// One wait for sockets, handles, window messages and asynchronous procedure calls. All of it belongs to one thread.
namespace platform {

// Something that can be signalled: a kernel object on Windows; elsewhere a file descriptor, signalled while readable.
using WaitHandle = void*;
// The receiver of socket notifications. Where there are no windows it is only a token, and no message is ever queued.
using Window = void*;

// A window that is never shown, of a class that is registered for it. Null on failure.
[[nodiscard]] Window createHiddenWindow(const char* class_name, const char* window_name);
// Also unregisters the class, unless it has other windows.
void destroyHiddenWindow(Window window, const char* class_name);

enum class WindowMessage : unsigned {
  kTimer = 0x113,
  kDdeInitiate = 0x3E0,
  kSocket = 0x400,
  kExternalSocket = 0x8000,
};

// Take every queued `message` for `window` off the queue; one hands each to the window, the other drops it.
void dispatchMessages(Window window, WindowMessage message);
void discardMessages(Window window, WindowMessage message);

// Combined as bits.
enum SocketEvent : int {
  kReadEvent = 0x01,
  kWriteEvent = 0x02,
  kOutOfBandEvent = 0x04,
  kAcceptEvent = 0x08,
  kCloseEvent = 0x20,
};

// Has `message` posted to `window` when one of `events` holds for the socket, now or later, and makes the socket
// non-blocking. This replaces the socket's earlier request; no events cancels it. Only the next wait is sure to be
// woken, so ask again before each.
void requestSocketMessages(Socket socket, Window window, WindowMessage message, int events);

struct WaitResult {
  enum Reason { kSignalled, kInput, kProcedureCalled, kTimedOut, kFailed };

  Reason reason = kTimedOut;
  size_t index = 0;          // kSignalled: the first handle that is signalled
  std::string failure = {};  // kFailed: the system's text
};

// More handles than this make a wait fail.
inline constexpr size_t kMaxWaitHandles = 63;

// Waits for a handle, a socket notification or other window input, or a queued procedure call, which runs inside the
// wait. A negative `timeout_ms` sets no limit.
[[nodiscard]] WaitResult waitForEvents(std::span<const WaitHandle> handles, int timeout_ms);

// Waits for queued procedure calls alone, without a limit, and runs them.
void waitForProcedureCalls();

// Has `procedure` called in this thread's next wait, as the system does with a completion routine.
void queueProcedureCall(void (*procedure)(uintptr_t), uintptr_t argument);

}  // namespace platform
