// A host that unloads the library while the library's hidden window is open.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "shared/startup/shared_library.h"
#include "support/system.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

class WindowLibrary {
 public:
  WindowLibrary() : library_(twk_open_shared_library(WINDOW_LIBRARY_FILE, 0)) {
    EXPECT_NE(library_, nullptr) << twk_shared_library_error();
  }
  ~WindowLibrary() { EXPECT_TRUE(!library_ || twk_close_shared_library(library_)); }
  WindowLibrary(const WindowLibrary&) = delete;
  WindowLibrary& operator=(const WindowLibrary&) = delete;

  void waitOnce() const {
    const auto wait = reinterpret_cast<void (*)()>(twk_get_shared_library_func_ptr(library_, "waitOnce"));
    ASSERT_NE(wait, nullptr);
    wait();
  }

 private:
  void* library_;
};

#ifdef _WIN32
constexpr char kHiddenClass[] = "TWK_Dummy_WSAAsyncSelect";

// Of this process: the tests that run beside it have theirs.
HWND hiddenWindow() {
  HWND window = nullptr;
  while ((window = FindWindowExA(nullptr, window, kHiddenClass, "MainWClass"))) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) break;
  }
  return window;
}

bool classIsRegistered() {
  WNDCLASSA info{};
  return GetClassInfoA(GetModuleHandleA(nullptr), kHiddenClass, &info);
}
#endif

TEST(Unloading, TakesTheHiddenWindowAlong) {
  for (int round = 0; round < 2; ++round) {
    {
      const WindowLibrary library;
      library.waitOnce();
#ifdef _WIN32
      EXPECT_NE(hiddenWindow(), nullptr);
#endif
    }
#ifdef _WIN32
    EXPECT_EQ(hiddenWindow(), nullptr);
    EXPECT_FALSE(classIsRegistered());
#endif
  }
}

#ifdef _WIN32
TEST(Unloading, LeavesTheWindowOfAnotherThreadHarmless) {
  const HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE unloaded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::optional<WindowLibrary> library(std::in_place);
  LRESULT answer = -1;
  bool dispatched = false;
  std::thread other([&] {
    library->waitOnce();
    SetEvent(opened);
    WaitForSingleObject(unloaded, INFINITE);
    // What is left of the window must answer without the library.
    const HWND window = hiddenWindow();
    PostMessageA(window, 0x400, 0, 0);
    PostMessageA(window, WM_TIMER, 1, 0);
    for (MSG message{}; PeekMessageA(&message, window, 0, 0, PM_REMOVE);) {
      DispatchMessageA(&message);
      dispatched = true;
    }
    answer = SendMessageA(window, WM_USER, 0, 0);
  });
  WaitForSingleObject(opened, INFINITE);
  // Only its own thread can destroy a window.
  library.reset();
  EXPECT_NE(hiddenWindow(), nullptr);
  SetEvent(unloaded);
  other.join();
  EXPECT_TRUE(dispatched);
  EXPECT_EQ(answer, 0);

  // The class stays registered for the window, and a library loaded again makes a window of its own.
  EXPECT_TRUE(classIsRegistered());
  {
    const WindowLibrary again;
    again.waitOnce();
    EXPECT_NE(hiddenWindow(), nullptr);
  }
  CloseHandle(opened);
  CloseHandle(unloaded);
}
#endif

}  // namespace
