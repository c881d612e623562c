#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <new>

#ifdef _WIN32
#include <windows.h>
#endif

#include "driver_copy.h"
#include "platform/module.h"
#include "shared/logging/halyx_log.h"
#include "shared/startup/shared_library.h"
#include "shared/switches/switch_sources.h"
#include "support/host_log.h"
#include "support/stderr_of.h"

namespace {

using testing::ElementsAre;

int allocations_of_the_program = 0;

// Wine answers GetProcessHandleCount with 0, so the handles are counted one by one.
int openHandles() {
#ifdef _WIN32
  int count = 0;
  for (uintptr_t value = 4; value < 0x10000; value += 4) {
    DWORD flags = 0;
    count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
  }
  return count;
#else
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
#endif
}

template <typename Function>
Function* exportOf(const DriverCopy& driver, const char* name) {
  return reinterpret_cast<Function*>(twk_get_shared_library_func_ptr(driver.handle(), name));
}

TEST(Loading, TheProgramAndTheLibraryKeepTheirOwnOperatorNew) {
  DriverCopy driver;
  driver.load();
  const auto callback = exportOf<decltype(GSwitch_SORegistrationCallback)>(driver, "GSwitch_SORegistrationCallback");
  ASSERT_NE(callback, nullptr);
  const int before = allocations_of_the_program;
  callback("a name that is too long for a string to hold without allocating", 0, nullptr);
  EXPECT_EQ(allocations_of_the_program, before);
  operator delete(operator new(1));
  EXPECT_EQ(allocations_of_the_program, before + 1);
}

// A debugger may load and unload the driver for each session.
TEST(Loading, AnUnloadedLibraryKeepsNoHandleOpen) {
  const DriverCopy driver;
  const auto round = [&] {
    void* library = platform::loadLibrary(driver.path().c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(platform::freeLibrary(library));
  };
  round();  // what the first load opens for the process itself
  const int before = openHandles();
  for (int i = 0; i < 20; ++i) round();
  EXPECT_EQ(openHandles(), before);
}

TEST(Loading, TheHostsLogGetsTheLibrarysMessages) {
  const HostLog log;
  DriverCopy driver;
  driver.load();
  ASSERT_NE(driver.handle(), nullptr);
  EXPECT_EQ(exportOf<int()>(driver, "HALYX_GetSharedLibraryLoggingVersion")(), 4);
  exportOf<decltype(HALYX_SharedLibraryRegistrationCallbackV2)>(
      driver, "HALYX_SharedLibraryRegistrationCallbackV2")(&halyx_host);
  const char* arguments[] = {"host", "-TWKX"};
  stderrOf([&] {
    exportOf<decltype(GSwitch_SORegistrationCallback)>(driver, "GSwitch_SORegistrationCallback")(
        "", 2, const_cast<char**>(arguments));
  });
  EXPECT_THAT(log.texts("warning"), ElementsAre("warning: No TWK XSwitch name specified, ignoring argument.\n"));
}

TEST(Loading, IsTracedInScopes) {
  const HostLog log;
  DriverCopy driver;
  driver.open();
  EXPECT_EQ(stderrOf([&] { EXPECT_EQ(twk_resolve_shared_library_func(driver.handle(), "gen_init"), nullptr); }),
            "error: Could not resolve \"gen_init\"\n");
  EXPECT_THAT(
      log.texts("Stack", HalyxType::kScopeEnter),
      ElementsAre("twk_open_shared_library: " + driver.path(), "twk_open_shared_library: GSwitch_RegisterSharedLibrary",
                  "twk_open_shared_library: TWKLog_RegisterSharedLibrary",
                  "twk_get_shared_library_func_ptr: gen_init"));
  EXPECT_EQ(halyx_stack_scope.depth, 0u);
}

TEST(Loading, AFailureIsExplainedOnce) {
  const TempDir dir;
  const std::string success = (twk_shared_library_error(), twk_shared_library_error());
  for (const std::string& path : {dir.path(std::string(200, 'm') + ".dll"), dir.write("text.dll", "no library")}) {
    EXPECT_EQ(twk_open_shared_library(path.c_str(), 0), nullptr);
    const std::string reason = twk_shared_library_error();
    EXPECT_NE(reason, success);
    EXPECT_THAT(reason.size(), testing::AllOf(testing::Gt(0u), testing::Lt(100u)));
    EXPECT_EQ(twk_shared_library_error(), success);
  }
  EXPECT_EQ(stderrOf([] { GSwitch_RegisterSharedLibrary("name", nullptr); }),
            "error: GSwitch_RegisterSharedLibrary:No shared object handle passed in.\n");
}

}  // namespace

void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
  ++allocations_of_the_program;
  return std::malloc(bytes ? bytes : 1);
}
void* operator new(size_t bytes) {
  if (void* block = operator new(bytes, std::nothrow)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
