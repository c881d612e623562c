#include "platform/event_wait.h"

#include <winsock2.h>

#include <memory>

namespace platform {
namespace {

static_assert(kReadEvent == FD_READ && kWriteEvent == FD_WRITE && kOutOfBandEvent == FD_OOB &&
              kAcceptEvent == FD_ACCEPT && kCloseEvent == FD_CLOSE);
static_assert(kMaxWaitHandles == MAXIMUM_WAIT_OBJECTS - 1);

bool takeMessage(Window window, WindowMessage message, MSG* taken) {
  const auto number = static_cast<UINT>(message);
  if (!PeekMessageA(taken, static_cast<HWND>(window), number, number, PM_REMOVE)) return false;
  if (taken->message != WM_QUIT) return true;
  // A request to quit passes every filter. It is meant for the host's own loop.
  PostQuitMessage(static_cast<int>(taken->wParam));
  return false;
}

std::string lastErrorText() {
  char* text = nullptr;
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 GetLastError(), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0, nullptr);
  const std::unique_ptr<char, decltype(&LocalFree)> owner(text, LocalFree);
  return text ? text : "";
}

}  // namespace

Window createHiddenWindow(const char* class_name, const char* window_name) {
  constexpr int kSize = 10;
  WNDCLASSA window_class{};
  window_class.hInstance = GetModuleHandleA(nullptr);
  // The system's own procedure: a window that outlives this library must not point into it.
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.lpszClassName = class_name;
  RegisterClassA(&window_class);  // another module of the process may have done so already
  return CreateWindowExA(0, class_name, window_name, 0, 0, 0, kSize, kSize, nullptr, nullptr, window_class.hInstance,
                         nullptr);
}

void destroyHiddenWindow(Window window, const char* class_name) {
  DestroyWindow(static_cast<HWND>(window));
  UnregisterClassA(class_name, GetModuleHandleA(nullptr));
}

void dispatchMessages(Window window, WindowMessage message) {
  for (MSG taken{}; takeMessage(window, message, &taken);) {
    TranslateMessage(&taken);
    DispatchMessageA(&taken);
  }
}

void discardMessages(Window window, WindowMessage message) {
  for (MSG taken{}; takeMessage(window, message, &taken);) continue;
}

void requestSocketMessages(Socket socket, Window window, WindowMessage message, int events) {
  WSAAsyncSelect(static_cast<SOCKET>(socket), static_cast<HWND>(window), static_cast<UINT>(message), events);
}

WaitResult waitForEvents(std::span<const WaitHandle> handles, int timeout_ms) {
  const auto count = static_cast<DWORD>(handles.size());
  const DWORD timeout = timeout_ms < 0 ? INFINITE : timeout_ms;
  // QS_ALLINPUT as it was before touch and pointer input, which older systems refuse.
  constexpr DWORD kAllInput = 0x4FF;
  const DWORD result = MsgWaitForMultipleObjectsEx(count, handles.data(), timeout, kAllInput, MWMO_ALERTABLE);
  if (result == WAIT_FAILED) return {.reason = WaitResult::kFailed, .failure = lastErrorText()};
  if (result == WAIT_TIMEOUT) return {.reason = WaitResult::kTimedOut};
  if (result == WAIT_IO_COMPLETION) return {.reason = WaitResult::kProcedureCalled};
  if (result < count) return {.reason = WaitResult::kSignalled, .index = result};
  return {.reason = WaitResult::kInput};
}

void waitForProcedureCalls() { MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, 0, MWMO_ALERTABLE); }

void queueProcedureCall(void (*procedure)(uintptr_t), uintptr_t argument) {
  QueueUserAPC(procedure, GetCurrentThread(), argument);
}

}  // namespace platform
