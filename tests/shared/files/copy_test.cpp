#include "shared/files/copy.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <tuple>

#include "shared/core/allocation.h"
#include "shared/files/checked_io.h"
#include "shared/files/open.h"
#include "shared/files/permissions.h"
#include "support/stderr_of.h"
#include "support/system.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace {

using testing::ExitedWithCode;
using testing::HasSubstr;

constexpr std::array kCopyFunctions = {gen_copy_file_data, gen_copy_file, gen_copyfile, gen_copy_file_force};

class Copy : public testing::Test {
 protected:
  Copy() { dir.write("source", contents); }

  const std::string contents = "a\r\nb\n\x1a" + std::string(20000, 'x');
  const TempDir dir;
  const ScopedWorkingDirectory inside{dir.native()};
};

TEST_F(Copy, KeepsEveryByte) {
  for (const auto copy : kCopyFunctions) {
    dir.write("target", std::string(30000, 'o'));
    EXPECT_EQ(copy("missing", "target"), -1);
    EXPECT_EQ(copy(".", "target"), -1);
    EXPECT_EQ(dir.read("target").size(), 30000u);
    EXPECT_EQ(copy("source", "target"), 0);
    EXPECT_EQ(dir.read("target"), contents);
    EXPECT_EQ(copy("source", "missing/target"), -1);
  }
}

TEST_F(Copy, OntoItselfFailsAndLeavesTheFileWhole) {
  std::filesystem::create_hard_link("source", "link");
  for (const auto copy : kCopyFunctions) {
    for (const std::string& target : {std::string("source"), dir.path("source"), std::string("link")}) {
      EXPECT_EQ(copy("source", target.c_str()), -1);
      ASSERT_EQ(dir.read("source"), contents);
    }
  }
}

TEST_F(Copy, CarriesTheModeAndCanReplaceAReadOnlyFile) {
  gen_chmod_readonly("source", 0);
  EXPECT_EQ(gen_copy_file_data("source", "data"), 0);
  EXPECT_EQ(gen_copy_file("source", "target"), 0);
  EXPECT_TRUE(gen_getmode("data", nullptr) & 0200);
  EXPECT_FALSE(gen_getmode("target", nullptr) & 0200);
  gen_chmod_add_rw("source", 0);

  dir.write("new", "new");
  EXPECT_EQ(gen_copy_file_force("new", "target"), 0);
  EXPECT_EQ(dir.read("target"), "new");
}

TEST_F(Copy, AFailedReadLeavesNoTarget) {
  if (kOnWindows) GTEST_SKIP() << "needs a file that opens, and then fails";
  EXPECT_EQ(gen_copy_file("/proc/self/mem", "target"), -1);
  EXPECT_FALSE(dir.exists("target"));
}

TEST_F(Copy, ComparesAndTruncates) {
  dir.write("same", contents);
  dir.write("last_differs", contents.substr(0, contents.size() - 1) + 'y');
  EXPECT_EQ(gen_compare_files("source", "same"), 0);
  EXPECT_EQ(gen_compare_files("source", "last_differs"), 1);
  EXPECT_THAT(stderrOf([] { EXPECT_EQ(gen_compare_files("source", "missing"), -1); }),
              HasSubstr("Could not open file: missing"));

  EXPECT_EQ(gen_truncate("same", 2), 0);
  EXPECT_EQ(dir.read("same"), "a\r");
  EXPECT_EQ(gen_compare_files("same", "source"), 1);
  EXPECT_EQ(gen_truncate("missing", 2), -1);
}

using CheckedIo = Copy;

TEST_F(CheckedIo, IsSilentWhileAllGoesWell) {
  EXPECT_EQ(stderrOf([&] {
              FILE* stream = gen_fopen_or_exit("source", nullptr, "a+b");
              EXPECT_EQ(gen_ftell64(stream), std::ssize(contents));
              EXPECT_EQ(gen_safe_fwrite("source", "wxyz", 2, 2, stream), 2);
              EXPECT_EQ(gen_safe_fseek("source", stream, -3, SEEK_END), 0);
              const OwnedString block(static_cast<char*>(gen_safe_fread_alloc("source", stream, nullptr, 3)));
              EXPECT_EQ(std::string(block.get(), 3), "xyz");
              EXPECT_EQ(gen_safe_fclose("source", nullptr, stream), 0);
            }),
            "");
}

TEST_F(CheckedIo, NamesTheFileThatFailed) {
  const OwnedStream empty(gen_fopen(dir.write("empty", "").c_str(), "rb"));
  char byte = 0;
  const auto expect = [](auto call, int result, const char* message) {
    EXPECT_THAT(stderrOf([&] { EXPECT_EQ(call(), result); }), HasSubstr(message));
  };
  expect([&] { return gen_safe_fread("f", &byte, 1, 1, empty.get()); }, 0, "Error reading from 'f'");
  expect([&] { return gen_safe_fread64(nullptr, &byte, 1, 1, empty.get()); }, 0, "Error reading from file");
  expect([&] { return gen_safe_fread64("f", nullptr, 1, 1, empty.get()); }, -1,
         "internal: null buffer passed to gen_safe_fread64");
  expect([&] { return gen_safe_fwrite("f", &byte, 1, 1, empty.get()); }, 0, "Error writing to 'f'");
  expect([&] { return gen_safe_fclose("f", "map", nullptr); }, -1, "Attempt to close NULL file map 'f'");
}

// Counts whose low 32 bits alone would look like the end of a file, or like a short transfer.
constexpr size_t kHugeCounts[] = {size_t{1} << 32, (size_t{1} << 32) + 5};

// Room for the largest count that reaches the system. Pages that are not written stay untouched.
std::unique_ptr<char[]> largestBlock() {
  return std::make_unique_for_overwrite<char[]>(std::numeric_limits<int>::max());
}

TEST_F(CheckedIo, AHugeCountReadsWhatThereIs) {
  if (kOnWindows) GTEST_SKIP() << "Wine writes to every page of the buffer of a read";
  const auto block = largestBlock();
  dir.write("short", "twenty bytes of text");
  for (const size_t count : kHugeCounts) {
    SCOPED_TRACE(count);
    const OwnedDescriptor file(gen_open("short", platform::kOpenBinary, 0));
    EXPECT_THAT(stderrOf([&] { EXPECT_EQ(gen_read(file.get(), block.get(), count), 20); }),
                HasSubstr("gen_read(): count exceeds unsigned 32-bit range"));
    EXPECT_EQ(std::string(block.get(), 20), "twenty bytes of text");
  }
}

TEST_F(CheckedIo, AHugeCountWritesAtMostTheLargestInt) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  const auto block = largestBlock();
  const OwnedDescriptor sink(gen_open(kOnWindows ? "NUL" : "/dev/null", platform::kOpenWriteOnly, 0));
  for (const size_t count : kHugeCounts) {
    SCOPED_TRACE(count);
    int written = 0;
    EXPECT_THAT(stderrOf([&] { written = gen_write(sink.get(), block.get(), count); }),
                HasSubstr("gen_write(): count exceeds unsigned 32-bit range"));
    // Linux takes up to a page less.
    EXPECT_THAT(written, testing::AllOf(testing::Ge(kLargest - 4095), testing::Le(kLargest)));
  }
}

TEST(CheckedIoDeathTest, AFailedOpenOrSeekEndsTheProgram) {
  EXPECT_EXIT(std::ignore = gen_fopen_or_exit(".", "map", "wb"), ExitedWithCode(1),
              std::string("Unable to open map '.' for output: ") + std::strerror(EISDIR));
  EXPECT_EXIT(std::ignore = gen_fopen_or_exit("no such file", nullptr, "r"), ExitedWithCode(1),
              "Unable to open no such file for input");
  EXPECT_EXIT(gen_safe_fseek64("f", stdin, 0x123456789, -1), ExitedWithCode(1), "seek failed to 0x123456789 in 'f'");
}

}  // namespace
