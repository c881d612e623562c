/*
 * Checks a lock that exists as a file next to the path it guards: "zone.lock" for "zone.port". The
 * file records the holder's process id and the name of its disk, from which a later caller decides
 * whether the holder is dead or only the file's age counts. The fixture gives each test an empty
 * directory; leaveBehind() forges the file of an earlier holder, canLock() takes the lock and
 * gives it back, and helper children play the other processes.
 */
#include "shared/process/lock_file.h"

#include <gmock/gmock.h>

#include <fstream>
#include <list>
#include <sstream>

#include "shared/core/host_info.h"
#include "shared/files/permissions.h"
#include "shared/process/child.h"
#include "support/stderr_of.h"

namespace {

using testing::HasSubstr;

// Taken to belong to no running process. In decimal it is the 2147483632 of the expected warnings.
constexpr uint32_t kDeadPid = 0x7FFFFFF0;
// As a stale age this means that no lock is broken for being old.
constexpr int kNever = -1;

std::string littleEndian(uint32_t value) {
  return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

// The process id, the length of the name with its zero, then the name and the zero. For "Disk1f"
// the length is 7 and the record 4 + 4 + 7 = 15 bytes, as RecordFormat expects.
std::string recordOf(uint32_t pid, const std::string& disk) {
  return littleEndian(pid) + littleEndian(disk.size() + 1) + disk + '\0';
}

// Has to match the name that the lock code gives this machine's disk; otherwise the forged records
// would count as coming from elsewhere.
std::string thisDisk() {
  uint64_t serial = 0;
  gen_volume_serial(&serial);
  return (std::ostringstream() << "Disk" << std::hex << serial).str();
}

class LockFile : public testing::Test {
 protected:
  // Releases it again.
  bool canLock(int stale_seconds, int wait_seconds = 0) {
    gen_lockhandle* lock = nullptr;
    // Starts as true so that the check below proves the call has cleared it.
    bool hard_error = true;
    const bool locked = gen_lockfile(path_.c_str(), &lock, wait_seconds, stale_seconds, &hard_error);
    EXPECT_FALSE(hard_error);
    // After a failed attempt `lock` is still null, and releasing null must return false, so one
    // comparison covers both outcomes.
    EXPECT_EQ(gen_unlockfile(lock), locked);
    return locked;
  }

  void leaveBehind(const std::string& record, std::chrono::seconds age = {}) {
    dir_.write("zone.lock", record);
    std::filesystem::last_write_time(dir_.native("zone.lock"), std::filesystem::file_time_type::clock::now() - age);
  }

  bool nothingIsLeft() const { return std::filesystem::is_empty(dir_.native()); }

  const TempDir dir_;
  const std::string path_ = dir_.path("zone.port");
};

TEST_F(LockFile, ExistsWhileItIsHeld) {
  gen_lockhandle* lock = nullptr;
  ASSERT_TRUE(gen_lockfile_simple(path_.c_str(), &lock, 0, kNever));
  EXPECT_EQ(std::filesystem::directory_iterator(dir_.native())->path().filename(), "zone.lock");
  EXPECT_FALSE(canLock(kNever));
  Child other({"lock", path_});
  other.run();
  // The helper exits with 1 when it cannot get the lock and with 0 when it can.
  EXPECT_EQ(other.getExitStatus(), 1);
  EXPECT_TRUE(gen_unlockfile(lock));
  EXPECT_TRUE(nothingIsLeft());

  const int before = openHandles();
  EXPECT_TRUE(canLock(kNever));
  EXPECT_EQ(openHandles(), before);
}

TEST_F(LockFile, RecordFormat) {
  EXPECT_TRUE(create_lock_file(platform::createOutputFile(dir_.path("record").c_str()).get(), "Disk1f", 0x01020304));
  EXPECT_EQ(dir_.read("record"), std::string("\4\3\2\1\7\0\0\0Disk1f\0", 15));
}

TEST_F(LockFile, IsReleasedWhenItsHolderExits) {
  Child holder({"lock", path_});
  holder.run();
  EXPECT_EQ(holder.getExitStatus(), 0) << holder.err();
  EXPECT_TRUE(nothingIsLeft());
}

TEST_F(LockFile, IsTakenFromAKilledHolderButNotFromALivingOne) {
  Child holder({"hold", path_});
  ASSERT_TRUE(holder.startUntilReady());
  // By its end the wait has made the file older than the stale age.
  EXPECT_FALSE(canLock(/*stale_seconds=*/0, /*wait_seconds=*/3));
  // A killed holder cannot remove its file, so the next call succeeds only by finding the recorded
  // process dead; the stale age plays no part.
  ASSERT_TRUE(holder.terminate() && holder.wait(kChildPatienceMs));
  EXPECT_TRUE(canLock(kNever, kChildPatienceMs / 1000));
  EXPECT_TRUE(nothingIsLeft());
}

TEST_F(LockFile, HasOneHolderAtATime) {
  leaveBehind(recordOf(kDeadPid, thisDisk()));  // they also race to break this
  dir_.write("counter", "0");
  std::list<Child> children;
  for (int i = 0; i < 5; ++i) {
    // Each child raises the counter 20 times under the lock, so 5 children reach 100. Two holders
    // at once would overwrite each other's step and leave less.
    ASSERT_TRUE(children.emplace_back(Words{"count", path_, dir_.native("counter").string(), "20"}).start());
  }
  for (Child& child : children) {
    ASSERT_TRUE(child.wait(kChildPatienceMs));
    EXPECT_EQ(child.getExitStatus(), 0) << child.err();
  }
  EXPECT_EQ(dir_.read("counter"), "100");
}

TEST_F(LockFile, OfADeadProcessOfThisMachineIsBrokenAtOnce) {
  leaveBehind(recordOf(kDeadPid, thisDisk()));
  // The holder is known to be dead, so the lock is broken without a warning.
  EXPECT_EQ(stderrOf([&] { EXPECT_TRUE(canLock(kNever)); }), "");
  EXPECT_TRUE(nothingIsLeft());
}

TEST_F(LockFile, AnotherWaiterReadingTheRecordOnlyDelaysTheBreaking) {
  leaveBehind(recordOf(kDeadPid, thisDisk()));
  {
    const std::ifstream reader(dir_.native("zone.lock"));
    // Windows removes no file that is open.
    EXPECT_EQ(stderrOf([&] { EXPECT_EQ(canLock(kNever), !kOnWindows); }), "");
  }
  // With the reader gone, the same call succeeds on every system.
  EXPECT_TRUE(canLock(kNever));
}

TEST_F(LockFile, AnyOtherIsBrokenOnlyByAge) {
  const std::string from_dead = "Breaking lock from pid 2147483632, on ";
  // None of these records proves a dead holder: another disk, a living process, a length of zero,
  // lengths that do not fit the name, and a record too short to hold a process id. The last has no
  // id to name, so its warning gives the age.
  const std::pair<std::string, std::string> cases[] = {
      {recordOf(kDeadPid, "DiskElsewhere"), from_dead},
      {recordOf(gen_getpid(), thisDisk()), "Breaking lock from pid " + std::to_string(gen_getpid())},
      {littleEndian(kDeadPid) + littleEndian(0), from_dead},
      {littleEndian(kDeadPid) + littleEndian(0xFFFFFFFF) + thisDisk() + '\0', from_dead},
      {littleEndian(kDeadPid) + littleEndian(5000) + thisDisk() + std::string(5000, '\0'), from_dead},
      {"ab", "It is more than 3600 seconds old."},
  };
  for (const auto& [record, warning] : cases) {
    SCOPED_TRACE(testing::PrintToString(record.substr(0, 24)));
    leaveBehind(record);
    EXPECT_FALSE(canLock(3600));
    leaveBehind(record, std::chrono::hours(48));
    // The file is now 48 hours old, and still only a stale age in the call lets it be broken:
    // kNever refuses, 3600 seconds takes it.
    EXPECT_FALSE(canLock(kNever));
    EXPECT_THAT(stderrOf([&] { EXPECT_TRUE(canLock(3600)); }), HasSubstr(warning));
  }
}

TEST_F(LockFile, AStaleOneThatCannotBeRemovedIsAHardError) {
  leaveBehind(recordOf(kDeadPid, "DiskElsewhere"), std::chrono::hours(48));
  const std::string left = dir_.path("zone.lock");
  gen_chmod_readonly(left.c_str(), 0);
  gen_lockhandle* lock = nullptr;
  bool hard_error = false;
  const std::string warnings =
      stderrOf([&] { EXPECT_FALSE(gen_lockfile(path_.c_str(), &lock, 0, 3600, &hard_error)); });
  // A hard error tells the caller that waiting longer would not help.
  EXPECT_TRUE(hard_error);
  EXPECT_EQ(lock, nullptr);
  // The system's code for a refused access.
  EXPECT_THAT(warnings,
              HasSubstr("Unable to remove stale lock file: " + left + (kOnWindows ? " (errno=5)" : " (errno=13)")));

  // Once it is writable again the same file is broken as usual, so only the protection stood in
  // the way.
  gen_chmod_add_rw(left.c_str(), 0);
  EXPECT_THAT(stderrOf([&] { EXPECT_TRUE(canLock(3600)); }), HasSubstr("Breaking lock from pid 2147483632, on "));
}

TEST_F(LockFile, AMissingDirectoryEndsEvenAnEndlessWait) {
  gen_lockhandle* lock = nullptr;
  bool hard_error = false;
  // The wait of -1 has no end, so the call must notice by itself that the lock file can never be
  // created.
  EXPECT_FALSE(gen_lockfile(dir_.path("missing/zone").c_str(), &lock, -1, kNever, &hard_error));
  EXPECT_TRUE(hard_error);
}

}  // namespace
