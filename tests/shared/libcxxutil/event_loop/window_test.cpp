// What only a system with windows can show.
#ifdef _WIN32

#include <gmock/gmock.h>
#include <winsock2.h>

#include "fakes.h"
#include "support/loopback.h"

namespace {

constexpr char kHiddenClass[] = "TWK_Dummy_WSAAsyncSelect";

// Windows of this class may belong to other threads or processes, so the search resumes behind the
// last one found until the owner is the current thread. It ends with null when none is left.
HWND hiddenWindowOfThisThread() {
  HWND window = nullptr;
  while ((window = FindWindowExA(nullptr, window, kHiddenClass, "MainWClass"))) {
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) break;
  }
  return window;
}

// A window of the host's.
struct HostWindow : testing::Test {
  ~HostWindow() override { DestroyWindow(window); }

  HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  MSG message{};
  IdleNotifier loop;
};

TEST(HiddenWindow, LivesFromTheFirstWaitUntilTheNotifierGoes) {
  {
    IdleNotifier loop;
    loop.notifySocketActivity(0, false, false);
    EXPECT_EQ(hiddenWindowOfThisThread(), nullptr);
    loop.notifySocketActivity(0, true, false);
    EXPECT_NE(hiddenWindowOfThisThread(), nullptr);
  }
  EXPECT_EQ(hiddenWindowOfThisThread(), nullptr);
  // The window class must be unregistered too, not just the window destroyed.
  WNDCLASSA info{};
  EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), kHiddenClass, &info));
}

TEST_F(HostWindow, GetsTheNotificationsOnceItIsTheExternalOne) {
  const TestConnection connection;
  Calls calls;
  FakeSocketListener listener(&calls, "listener");
  listener.fd = connection.server.fd();
  listener.read = true;
  loop.addSocketListener(&listener);
  loop.useExternalWindow(window);

  connection.client.send("x");
  // The filter lets through message 0x8000 alone, and the call blocks until the socket's
  // notification arrives. GetMessageA returns -1 on an error and 0 for a quit request, hence the
  // test for more than 0.
  ASSERT_GT(GetMessageA(&message, window, 0x8000, 0x8000), 0);
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(listener.fd));
  EXPECT_EQ(WSAGETSELECTEVENT(message.lParam), FD_READ);

  // The message was taken out by hand above, yet the listener must still hear of the unread data.
  loop.notifySocketActivity(0, true, true);
  EXPECT_THAT(calls, testing::ElementsAre("listener.read"));
  EXPECT_EQ(hiddenWindowOfThisThread(), nullptr);
}

TEST_F(HostWindow, HasItsTimersDispatchedOnRequest) {
  // The timer callback is a plain function and cannot capture a local, so the count is static and
  // is set to zero separately for repeated runs.
  static int ticks;
  ticks = 0;
  SetTimer(window, 1, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  Sleep(50);
  loop.notifySocketActivity(0, true, true);
  // The 10 ms timer is long due after the sleep, but the window has not yet been handed to
  // addTimerWindow.
  EXPECT_EQ(ticks, 0);

  loop.addTimerWindow(window);
  while (ticks == 0) loop.notifySocketActivity(10, true, true);
}

TEST_F(HostWindow, KeepsItsOtherMessagesAndItsRequestToQuit) {
  PostMessageA(window, 0x400, 0, 0);
  PostQuitMessage(7);
  // Pumping the notifier must leave both the posted message and the quit request, with its exit
  // code 7, for the host's own loop.
  loop.notifySocketActivity(0, true, true);

  EXPECT_TRUE(PeekMessageA(&message, window, 0x400, 0x400, PM_REMOVE));
  EXPECT_EQ(message.message, 0x400u);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

}  // namespace

#endif
