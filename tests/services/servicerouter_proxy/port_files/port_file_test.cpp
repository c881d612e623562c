#include "services/servicerouter_proxy/port_files/port_file.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <set>
#include <string>

#include "services/servicerouter_proxy/port_files/zone_files.h"
#include "shared/core/host_info.h"
#include "shared/core/scope_guard.h"
#include "shared/files/temporary.h"
#include "support/stderr_of.h"
#include "support/taken.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The temporary directory is "tmp" in a directory of the test's own, and does not exist at first.
class PortFile : public testing::Test {
 protected:
  PortFile() {
    temporary_ = dir.path("tmp");
    // The exit handler of the locks stops all freeing, and the leak checker would then report the library's caches.
    std::atexit([] { gen_alloc_hooks.free = gen_default_free; });
  }

  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.native())) {
      if (!entry.is_directory()) names.insert(entry.path().filename().string());
    }
    return names;
  }

  static int portOf(const char* zone) { return readServiceRouterPort(zone, "name", "dir"); }

  const TempDir dir;
  const std::string own_pid = std::to_string(gen_getpid());

 private:
  static inline std::string temporary_;
  ScopedValue<const char* (*)(const char*)> hook_{gen_tmpdir_hook, [](const char*) { return temporary_.c_str(); }};
};

TEST_F(PortFile, HoldsPortAndPidUntilItIsRemoved) {
  { const ServiceRouterPortFile gone_again(4711, "west", "name", "dir"); }
  std::string text = dir.read("tmp/svc_west");
  std::erase(text, '\r');
  EXPECT_EQ(text, "Port = 4711\nPid = " + own_pid + "\n");

  ServiceRouterPortFile east(80, "east", nullptr, nullptr);
  EXPECT_THAT(files(), ElementsAre("svc_east", "svc_west"));
  EXPECT_EQ(portOf("west"), 4711);
  EXPECT_EQ(portOf("east"), 80);

  removeServiceRouterFile("west", "name", "dir");
  EXPECT_THAT(files(), ElementsAre("svc_east"));
  EXPECT_EQ(portOf("west"), 0);
  east.remove();
  EXPECT_THAT(files(), IsEmpty());
}

TEST_F(PortFile, NamesNoRouterUnlessItIsWholeAndItsProcessRuns) {
  const std::string alive = "Pid = " + own_pid + "\n";
  for (const std::string& text :
       {alive, "Port = -1\n" + alive, "Port = \"80\"\n" + alive, std::string("Port = 80\n"), std::string(),
        std::string("Port = 80\nPid = 2147483644\n"), std::string("Port = 80\nPid = -1\n"),
        std::string("Port = 80\nPid = 0\n"), std::string("} = {\x01\xFF")}) {
    dir.write("tmp/svc_west", text);
    EXPECT_EQ(portOf("west"), 0) << text;
    EXPECT_EQ(dir.read("tmp/svc_west"), text);
  }
}

TEST_F(PortFile, AnEmptyZoneIsTheDefaultAndSoIsNoZoneAfterAnError) {
  dir.write("tmp/svc", "Port = 80\nPid = " + own_pid + "\n");
  EXPECT_THAT(stderrOf([] { EXPECT_EQ(portOf(""), 80); }), testing::Not(HasSubstr("error")));
  EXPECT_THAT(stderrOf([] { EXPECT_EQ(portOf(nullptr), 80); }),
              HasSubstr("Non-IDE app attemp to call zoneNameToFileName"));
  EXPECT_EQ(taken(zoneFilePath("..")), dir.path("tmp/svc_.."));
}

TEST_F(PortFile, AZoneCannotLeadOutOfTheTemporaryDirectory) {
  const std::string victim = "Port = 80\nPid = " + own_pid + "\n";
  dir.write("victim", victim);
  std::filesystem::create_directories(dir.native("tmp/svc_x"));

  for (const char* zone : {"x/../../victim", "x\\..\\..\\victim", "x:stream"}) {
    SCOPED_TRACE(zone);
    EXPECT_THAT(stderrOf([&] { EXPECT_EQ(portOf(zone), 0); }), HasSubstr("must not hold a path separator or a colon"));

    ServiceRouterFileLock lock;
    EXPECT_FALSE(lockServiceRouterFile(&lock, zone, nullptr, nullptr));
    ServiceRouterPortFile file(4711, zone, nullptr, nullptr);
    bool hard_error = false;
    EXPECT_FALSE(file.lock(&hard_error));
    EXPECT_TRUE(hard_error);
    file.remove();
    removeServiceRouterFile(zone, nullptr, nullptr);

    EXPECT_THAT(files(), ElementsAre("victim"));
    EXPECT_EQ(dir.read("victim"), victim);
  }
}

TEST_F(PortFile, AClientsLockKeepsTheRouterOutOfThatZoneOnly) {
  ServiceRouterPortFile west(1, "west", nullptr, nullptr);
  ServiceRouterPortFile east(2, "east", nullptr, nullptr);
  ServiceRouterFileLock lock;
  ASSERT_TRUE(lockServiceRouterFile(&lock, "west", nullptr, nullptr));
  EXPECT_TRUE(lock.locked1 && !lock.locked2);

  bool hard_error = true;
  EXPECT_FALSE(west.lock(&hard_error));
  EXPECT_FALSE(hard_error);
  EXPECT_TRUE(east.lock(nullptr) && east.unlock());

  EXPECT_TRUE(unlockServiceRouterFile(&lock));
  EXPECT_TRUE(unlockServiceRouterFile(&lock));
  EXPECT_TRUE(west.lock(nullptr) && west.unlock());
  EXPECT_THAT(files(), ElementsAre("svc_east", "svc_west"));
}

TEST_F(PortFile, LocksNestAndASpareUnlockIsNotCounted) {
  ServiceRouterPortFile file(1, "west", nullptr, nullptr);
  EXPECT_TRUE(file.unlock());
  ASSERT_TRUE(file.lock(nullptr) && file.lock(nullptr));
  EXPECT_TRUE(file.unlock());
  EXPECT_THAT(files(), ElementsAre("svc_west", "svc_west.lock"));
  EXPECT_TRUE(file.unlock());
  EXPECT_THAT(files(), ElementsAre("svc_west"));
}

}  // namespace
