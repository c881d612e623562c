/*
 * Starts a helper program as a child process and checks what comes back through its pipes, its
 * exit status and when it ends. Most tests build a Child from the words that tell the helper what
 * to do, then either let run() do everything or call start(), talk to the child and wait(). The
 * later tests go below Child: they hand process handles to the ut_wait functions, or a whole
 * command line to ut_run_to_string. Waits that should succeed are bounded by kChildPatienceMs, so
 * a hanging child fails a test instead of blocking it.
 */
#include <gmock/gmock.h>

#include "platform/pipes.h"
#include "platform/process.h"
#include "shared/libcxxutil/process/child_wait.h"
#include "shared/process/child.h"
#include "support/scoped_env.h"
#include "support/stderr_of.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;

std::string numberedLines(int count, char filler, const char* end = "\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(i) + std::string(1000, filler) + end;
  return text;
}

TEST(Command, CollectsMegabytesFromBothStreams) {
  Child child({"flood", "3000"});
  // Compared inside EXPECT_TRUE so that a failure prints only the size, not two texts of 3 MB.
  EXPECT_TRUE(child.run() == numberedLines(3000, 'o')) << child.out().size();
  EXPECT_TRUE(child.err() == numberedLines(3000, 'e')) << child.err().size();
  EXPECT_EQ(child.getExitStatus(), 0);
}

TEST(Command, GivesWhatItCollectedInPlaceAndCanForgetWhatWasRead) {
  Child child({"flood", "2"});
  ASSERT_TRUE(child.start() && child.wait(kChildPatienceMs));
  int length = -1;
  const char* out = child.getStdoutData(&length);
  EXPECT_EQ(std::string(out, length), numberedLines(2, 'o'));
  EXPECT_EQ(child.nextLine(), numberedLines(1, 'o', ""));
  child.compactOutput();
  out = child.getStdoutData(&length);
  EXPECT_EQ(std::string(out, length), "1" + std::string(1000, 'o') + "\n");
  const char* err = child.getStderrData(&length);
  EXPECT_EQ(std::string(err, length), numberedLines(2, 'e'));

  Child silent({"exit", "0"});
  EXPECT_EQ(silent.run(), "");
  // A child that wrote nothing yields a null pointer, not an empty text, and the caller may pass
  // null for the length.
  EXPECT_EQ(silent.getStdoutData(nullptr), nullptr);
}

TEST(Command, MergesTheStreamsInOrder) {
  Child child({"both", "0"});
  child.setMergeStderr(true);
  EXPECT_EQ(child.run(), "out;err;");
  EXPECT_EQ(child.getStderrPipe(), nullptr);
}

TEST(Command, ReportsTheExitStatus) {
  for (const int status : {0, 1, 255, kOnWindows ? 259 : 3}) {  // 259 is also what Windows says of a running process
    Child child({"exit", std::to_string(status)});
    EXPECT_EQ(child.run(), "");
    EXPECT_EQ(child.getExitStatus(), status);
    // getPid(false) gives the process handle; -1 shows that none is held once run() has returned.
    EXPECT_EQ(child.getPid(false), -1);
  }
}

TEST(Command, AnUnknownExitStatusIsNoSuccess) {
  const TempDir dir;
  Child missing({}, dir.path("missing"));
  EXPECT_FALSE(missing.start());
  // Nothing was started, so there is nothing to wait for. The status is then -1 with a message on
  // stderr, which keeps a failed start from passing for exit status 0.
  EXPECT_FALSE(missing.wait(-1));
  EXPECT_THAT(stderrOf([&] { EXPECT_EQ(missing.getExitStatus(), -1); }),
              HasSubstr("Unable to get exit status of program"));
}

TEST(Command, ConversesLineByLine) {
  Child child({"echo"});
  child.setStdinPipe(true);
  ASSERT_TRUE(child.start());
  // The child has had no input to answer yet, so this read must give up at its limit and return
  // nothing.
  EXPECT_EQ(taken(child.readStdoutLine(20)), std::nullopt);
  ASSERT_TRUE(child.writeStdinString("one\n"));
  EXPECT_EQ(child.nextLine(), "one<");
  // The helper puts "<" before the end of each line it echoes and stops at "$". "rest" thus
  // arrives without a line end: readStdoutLine() does not count it as a line, and only
  // readStdoutAvailable() hands it out.
  ASSERT_TRUE(child.writeStdinString("two\nrest$"));
  EXPECT_EQ(child.nextLine(), "two<");
  ASSERT_TRUE(child.wait(kChildPatienceMs) || !child.isExecuting());
  EXPECT_EQ(taken(child.readStdoutLine(0)), std::nullopt);
  EXPECT_EQ(taken(child.readStdoutAvailable(0)), "rest");
}

TEST(Command, MuchInputToAChildThatEchoesDoesNotDeadlock) {
  Child child({"echo"});
  child.setStdinPipe(true);
  ASSERT_TRUE(child.start());
  // The echo of this megabyte fills the stdout pipe while the parent is still writing. If
  // writeStdinString() did not collect output meanwhile, the child would block on its output and
  // the parent on its input.
  ASSERT_TRUE(child.writeStdinString(numberedLines(1000, 'i').c_str()));
  ASSERT_TRUE(child.writeStdinString("$"));
  ASSERT_TRUE(child.wait(kChildPatienceMs) || !child.isExecuting());
  EXPECT_TRUE(child.out() == numberedLines(1000, 'i', "<\n")) << child.out().size();
}

TEST(Command, InputThatTheChildNeverReadsFails) {
  Child child({"exit", "0"});
  child.setStdinPipe(true);
  ASSERT_TRUE(child.start());
  // The text is larger than a pipe's buffer, so the write cannot succeed merely by being stored
  // there. The failure also closes the pipe.
  EXPECT_FALSE(child.writeStdinString(numberedLines(1000, 'i').c_str()));
  EXPECT_FALSE(child.getStdinPipe()->isOpen());
}

TEST(Command, PassesDirectoryAndVariables) {
  const TempDir dir;
  // Written only so that the folder exists; the helper prints just the last part of its directory.
  dir.write("work here/file", "");
  Child located({"cwd"});
  located.setWorkingDirectory(dir.path("work here").c_str());
  EXPECT_EQ(located.run(), "work here");

  const ScopedEnv kept("CHILD_KEPT", "ours");
  const ScopedEnv hidden("CHILD_HIDDEN", "ours");
  Child child({"env", "CHILD_KEPT", "CHILD_HIDDEN", "CHILD_NEW"});
  // One variable is inherited, one overrides the parent's value and one is new. The value "a=b"
  // shows that an equals sign inside a value survives.
  child.setEnv("CHILD_HIDDEN", "its own");
  child.setEnv("CHILD_NEW", "a=b");
  EXPECT_EQ(child.run(), "[ours][its own][a=b]");
}

TEST(Command, CanAddTheProgramsDirectoryToTheLibraryPath) {
  const TempDir dir;
  const std::string program = copyChild(dir, "my tools/tool.exe");
  const ScopedEnv path("PATH", dir.path("my tools"));
  for (const auto& [before, after] :
       {std::pair<std::optional<std::string>, std::string>{std::nullopt, ""}, {"old dir", "old dir:"}}) {
    const ScopedEnv variable("LD_LIBRARY_PATH", before);
    // The bare name "tool" must first be found along PATH, and must then lead to the same
    // directory as the full path. An earlier value stays in front: "old dir" becomes "old dir:"
    // and the directory.
    for (const std::string& name : {program, std::string("tool")}) {
      Child child({"env", "LD_LIBRARY_PATH"}, name);
      child.setLibraryPathFromProgram();
      EXPECT_EQ(child.run(), "[" + after + dir.path("my tools") + "]") << name;
    }
  }
}

TEST(Command, AWaitEndsAtItsLimitAndLeavesTheChildRunning) {
  Child child({"linger"});
  ASSERT_TRUE(child.startUntilReady());
  EXPECT_FALSE(child.wait(0));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(child.wait(200));
  // The bound lies 50 ms below the limit, so a timer that wakes a little early does not fail the
  // test.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  EXPECT_FALSE(child.start());
  EXPECT_TRUE(child.terminate());
  EXPECT_TRUE(child.wait(kChildPatienceMs));
  EXPECT_FALSE(child.terminate());
}

TEST(Command, DestructionKillsTheChild) {
  platform::OwnedHandle process;
  {
    Child child({"linger"});
    ASSERT_TRUE(child.startUntilReady());
    // A copy is needed because the child's own handle does not outlive the Child object.
    process = platform::inheritableCopy(child.getPid(false));
  }
  EXPECT_TRUE(ut_wait_for_child(process.get(), "child", kChildPatienceMs, false, false, nullptr));
}

TEST(Command, AChildThatIsLeftRunningCanBeWaitedForAndKilled) {
  platform::OwnedHandle process;
  {
    Child child({"linger"});
    child.setKillOnDestroy(false);
    ASSERT_TRUE(child.startUntilReady());
    // Takes over the handle itself, not a copy: with killing switched off, the destructor leaves
    // both process and handle to the test.
    process = platform::OwnedHandle(child.getPid(false));
  }
  // A plain function pointer cannot capture, so the counter is static, and it is reset for
  // repeated runs in one process.
  static int calls_while_running;
  calls_while_running = 0;
  const ut_wait_callback note = [](int handle, const char*) {
    calls_while_running += platform::isProcessRunning(handle);
  };
  EXPECT_THAT(
      stderrOf([&] { EXPECT_FALSE(ut_wait_for_child(process.get(), "plug-in", 30, true, false, note)); }),
      EndsWith(": plug-in (handle=" + std::to_string(process.get()) + ") took more than 30 msecs to shut down\n"));
  EXPECT_THAT(stderrOf([&] { EXPECT_TRUE(ut_wait_for_child(process.get(), nullptr, 30, true, true, note)); }),
              EndsWith("shut down, terminating process\n"));
  // Both calls were given the callback, which adds 1 only while the process runs. A total of 1
  // means it was called just once for a live process.
  EXPECT_EQ(calls_while_running, 1);

  ut_child_wait_record record = {process.get()};
  ut_wait_for_children(1, &record, kChildPatienceMs, false, false);
  EXPECT_TRUE(record.exited);
}

TEST(Command, AWaitThatFailsIsNoExit) {
  // A closed handle would do as well, but the system may hand its value out again at once.
  constexpr platform::Handle kNeverOpened = 0x3FFFFFFC;
  static int calls;
  calls = 0;
  const ut_wait_callback note = [](int, const char*) { ++calls; };
  for (const platform::Handle handle : {platform::kNoHandle, kNeverOpened}) {
    // A wait that fails must not look like one that ran out of time: even with the flags that made
    // the calls above report and terminate, the callback stays unused and the record is not marked
    // as exited.
    EXPECT_FALSE(ut_wait_for_child(handle, "gone", 30, false, false, note)) << handle;
    EXPECT_FALSE(ut_wait_for_child(handle, "gone", 30, true, true, note)) << handle;
    ut_child_wait_record record = {handle, "gone"};
    ut_wait_for_children(1, &record, 30, true, true);
    EXPECT_FALSE(record.exited) << handle;
  }
  EXPECT_FALSE(ut_wait_for_helper(7, "gone", platform::kWaitFailed, 30, true, true, note));
  EXPECT_EQ(calls, 0);
}

TEST(Command, RunsToAString) {
  UTString text;
  bool stderr_seen = false;
  int status = 0;
  ASSERT_TRUE(ut_run_to_string(&text, childLine("both 4").c_str(), true, true, &stderr_seen, &status));
  // The helper writes "out;" first, as MergesTheStreamsInOrder shows, so the runner itself puts
  // stderr in front of stdout.
  EXPECT_EQ(text.view(), "err;out;");
  EXPECT_TRUE(stderr_seen);
  EXPECT_EQ(status, 4);
}

TEST(Command, LeavesNoHandleOpen) {
  const TempDir dir;
  const auto every_ending = [&] {
    Child ended({"both", "0"});
    Child killed({"linger"});
    Child missing({}, dir.path("missing"));
    for (Child* child : {&ended, &killed, &missing}) child->setStdinPipe(true);
    ended.run();
    // The second run on the same object must let go of what the first one opened.
    ended.run();
    killed.setWaitOnDestroy(true);
    EXPECT_TRUE(killed.startUntilReady());
    EXPECT_FALSE(killed.wait(0));
    EXPECT_FALSE(missing.start());
  };
  every_ending();  // the system opens some of its own on first use
  const int before = openHandles();
  every_ending();
  EXPECT_EQ(openHandles(), before);

  const platform::Pipe seen = platform::createPlainPipe(0);
  // Proves that openHandles() notices a new pipe; otherwise the equality above would say nothing.
  EXPECT_GT(openHandles(), before);
}

}  // namespace
