#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "shared/libcxxutil/process/ut_command.h"
#include "support/system.h"
#include "support/taken.h"
#include "support/temp_dir.h"

using Words = std::vector<std::string>;

// Only a test that is failing waits this long.
inline constexpr int kChildPatienceMs = 120000;

// The program of child/main.cpp.
inline std::string childPath() { return libraryPath(std::filesystem::absolute(CHILD_FILE)); }

// A Windows command line that starts it.
inline std::string childLine(const std::string& rest) { return '"' + childPath() + "\" " + rest; }

// A copy of it under another name.
inline std::string copyChild(const TempDir& dir, const std::string& name) {
  std::filesystem::create_directories(dir.native(name).parent_path());
  std::filesystem::copy_file(CHILD_FILE, dir.native(name));
  return dir.path(name);
}

// That program, not yet started, with both outputs collected.
class Child : public UTCommand {
 public:
  explicit Child(const Words& arguments, const std::string& program = childPath()) {
    appendArg(program.c_str());
    for (const std::string& argument : arguments) appendArg(argument.c_str());
    setCollectStdout(true);
    setCollectStderr(true);
  }

  // Runs it to its end, and gives its standard output.
  std::string run() {
    EXPECT_TRUE(start() && wait(kChildPatienceMs));
    return out();
  }

  // For the actions that stay.
  [[nodiscard]] bool startUntilReady() { return start() && nextLine().starts_with("ready"); }

  std::string nextLine() { return taken(readStdoutLine(kChildPatienceMs)).value_or("(none)"); }
  std::string out() const { return taken(copyStdout(nullptr)).value_or(""); }
  std::string err() const { return taken(copyStderr(nullptr)).value_or(""); }
};

// Grows with every handle or descriptor that this process has open: those are the ones that can be copied.
inline int openHandles() {
  int count = 0;
  for (platform::Handle handle = 0; handle < 1024; ++handle) count += bool(platform::inheritableCopy(handle));
  return count;
}
