// The window on which the notifier's socket notifications arrive.
#include <utility>

#include "shared/core/fatal.h"
#include "shared/libcxxutil/event_loop/idle_notifier.h"

using platform::WindowMessage;

namespace {

constexpr char kWindowClass[] = "TWK_Dummy_WSAAsyncSelect";
constexpr char kWindowName[] = "MainWClass";

}  // namespace

void IdleNotifier::createWindow() {
  _sockwin = platform::createHiddenWindow(kWindowClass, kWindowName);
  GEN_ASSERT_TEXT(_sockwin != nullptr, "_sockwin != NULL");
  GEN_ASSERT_TEXT(_created_sockwin == noWindow(), "_created_sockwin == (HWND)0xffffffff");
  _created_sockwin = _sockwin;
}

void IdleNotifier::destroyWindow() {
  if (_created_sockwin != noWindow()) platform::destroyHiddenWindow(_created_sockwin, kWindowClass);
}

void IdleNotifier::useExternalWindow(platform::Window window) {
  _sockwin = window;
  sockets_.forEach([&](SocketListener& listener, size_t i) {
    if (!listener.usesSocket() || std::exchange(sockets_[i].flags.selected, true)) return;
    int events = 0;
    if (listener.wantsRead()) events |= platform::kReadEvent | platform::kAcceptEvent;
    if (listener.wantsWrite()) events |= platform::kWriteEvent;
    if (events) platform::requestSocketMessages(listener.getFD(), window, WindowMessage::kExternalSocket, events);
  });
}

void IdleNotifier::drainSocketMessages(platform::Window window) {
  platform::discardMessages(window, WindowMessage::kSocket);
}

void IdleNotifier::dispatchWindowMessages() {
  // Whoever broadcasts this waits for every window's answer.
  platform::dispatchMessages(_sockwin, WindowMessage::kDdeInitiate);
  // A window procedure may add and remove timer windows, so no iterator is kept across one.
  for (auto next = timer_windows_.begin(); next != timer_windows_.end();) {
    const platform::Window window = *next;
    platform::dispatchMessages(window, WindowMessage::kTimer);
    next = timer_windows_.upper_bound(window);
  }
}
