#include "shared/files/status.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "shared/core/allocation.h"
#include "shared/files/file_times.h"
#include "shared/files/mapping.h"
#include "shared/files/open.h"
#include "shared/files/permissions.h"
#include "shared/files/whole_file.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace {

class FileStatus : public testing::Test {
 protected:
  bool isWritable() const { return gen_getmode(file, nullptr) & platform::kModeOwnerWrite; }

  const TempDir dir;
  const std::string paths_[3] = {dir.write("file.txt", "12345"), dir.path("missing"), dir.path()};
  const char* const file = paths_[0].c_str();
  const char* const missing = paths_[1].c_str();
  const char* const root = paths_[2].c_str();
};

TEST_F(FileStatus, DescribesAFileOrNothing) {
  gen_statbuf status;
  ASSERT_EQ(gen_stat64(file, &status), 0);
  EXPECT_EQ(status.mode, 0x8000u | 0666);
  EXPECT_EQ(status.size, 5);

  const OwnedDescriptor open(gen_open(file, platform::kOpenReadOnly, 0));
  status = {};
  ASSERT_EQ(gen_fstat64(open.get(), &status), 0);
  EXPECT_EQ(status.size64, 5);

  EXPECT_EQ(gen_stat64(missing, &status), -1);
  EXPECT_EQ(status.mode | status.size64 | status.mtime, 0);
  EXPECT_EQ(gen_filesize(missing), -1);
  EXPECT_EQ(gen_filesize64(root), 0);
}

TEST_F(FileStatus, HugeFilesHaveASizeButAreNotRead) {
  if (kOnWindows) GTEST_SKIP() << "needs sparse files";
  for (const int64_t size : {int64_t{3} << 30, (int64_t{5} << 30) + 1}) {
    std::filesystem::resize_file(dir.native("file.txt"), size);
    EXPECT_EQ(gen_filesize64(file), size);
    EXPECT_LT(gen_filesize(file), 0);
    char* block = nullptr;
    EXPECT_EQ(gen_read_file(file, &block, nullptr), -1);
    EXPECT_EQ(gen_read_words(file, nullptr), nullptr);
  }
  EXPECT_EQ(errno, ERANGE);
}

TEST_F(FileStatus, PositionsHave64Bits) {
  constexpr int64_t kFar = int64_t{5} << 30;
  const OwnedStream stream(gen_fopen_direct(file, "rb"));
  EXPECT_EQ(gen_fseek64(stream.get(), kFar, SEEK_SET), 0);
  EXPECT_EQ(gen_ftell64(stream.get()), kFar);
  EXPECT_EQ(gen_lseek64(OwnedDescriptor(gen_open_direct(file, platform::kOpenReadOnly, 0)).get(), kFar, SEEK_END),
            kFar + 5);
}

TEST_F(FileStatus, TellsDirectoriesAndPrograms) {
  dir.write("tool.exe", "");
  dir.write("folder.exe/x", "");
  for (const auto& [name, is_dir, is_program] : {std::tuple{"tool", 0, 1},
                                                 {"tool.exe", 0, 1},
                                                 {"file.txt", 0, 1},
                                                 {"file", 0, -1},
                                                 {"folder", 0, 0},
                                                 {"folder.exe", 1, 0}}) {
    EXPECT_EQ(gen_isdir_in(root, name), is_dir) << name;
    EXPECT_EQ(gen_isprogram(dir.path(name).c_str()), is_program) << name;
  }
  EXPECT_EQ(gen_isdir((dir.path() + '/').c_str()), 1);
  EXPECT_EQ(gen_isdir(dir.path().substr(0, 2).c_str()), 1);
  EXPECT_EQ(gen_isdir(""), -1);

  errno = EDOM;
  EXPECT_FALSE(gen_exists(missing));
  EXPECT_EQ(errno, EDOM);
}

TEST_F(FileStatus, OnlyTheOwnersWriteBitChanges) {
  const int writable = gen_getmode(file, nullptr);
  EXPECT_EQ(gen_chmod_readonly(file, 0), writable);
  EXPECT_FALSE(isWritable());
  gen_chmod_add_exec(file);
  gen_chmod_add_read(file, 0);
  EXPECT_FALSE(isWritable());
  gen_chmod_clear_read(file, 0666);
  EXPECT_EQ(gen_getmode(file, nullptr), writable);
  for (const auto make_writable : {gen_chmod_add_write, gen_chmod_add_rw, gen_chmod_user_write}) {
    gen_chmod_readonly(file, 0);
    make_writable(file, 0);
    EXPECT_TRUE(isWritable());
  }

  for (auto [mode, expected] : {std::pair{0, 0664}, {0600, 0600}}) {
    EXPECT_EQ(gen_getmode(missing, &mode), 0);
    EXPECT_EQ(mode, expected);
  }
}

TEST_F(FileStatus, ComparesAndCopiesTimes) {
  constexpr int64_t kThen = 1'000'000'000;
  const std::string other = dir.write("other", "");
  ASSERT_EQ(gen_set_filetimes(file, kThen - 100, kThen, false), 0);
  EXPECT_EQ(gen_modified_after(file, kThen - 1), 1);
  EXPECT_EQ(gen_modified_after(file, kThen), 0);
  EXPECT_EQ(gen_isnewer(other.c_str(), file), 1);
  EXPECT_EQ(gen_isnewer(file, missing), 1);
  EXPECT_EQ(gen_isnewer(missing, file), -1);
  EXPECT_EQ(gen_copy_filetimes(file, other.c_str()), 0);
  EXPECT_EQ(gen_isnewer(other.c_str(), file), 0);
  EXPECT_EQ(gen_copy_filetimes(missing, file), -1);

  gen_chmod_readonly(file, 0);
  EXPECT_EQ(gen_touch(file), 0);
  EXPECT_EQ(gen_modified_after(file, kThen), 1);
  EXPECT_FALSE(isWritable());
  EXPECT_EQ(dir.read("file.txt"), "12345");
  gen_chmod_add_rw(file, 0);

  EXPECT_EQ(gen_touch(dir.path("missing/new").c_str()), -1);
  EXPECT_EQ(gen_touch(missing), 0);
  EXPECT_EQ(dir.read("missing"), "");
}

TEST_F(FileStatus, MapsFromAnyOffset) {
  dir.write("file.txt", std::string(70000, '-') + "here");
  gen_mapping* mapping = nullptr;
  const auto* bytes = static_cast<const char*>(gen_mmap_file(file, 4, 70000, true, false, &mapping));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes, 4), "here");
  EXPECT_EQ(mapping->size, 4 + 4464u);
  EXPECT_EQ(mapping->base, bytes - 4464);
  EXPECT_EQ(gen_munmap(mapping), 0);

  for (const uint64_t length : {uint64_t{5}, ~uint64_t{0}}) {
    EXPECT_EQ(gen_mmap_file(file, length, 70000, true, false, &mapping), nullptr);
    EXPECT_EQ(gen_munmap(mapping), -1);
  }
  EXPECT_EQ(gen_mmap_file(missing, 1, 0, true, false, &mapping), nullptr);
}

TEST_F(FileStatus, OnlyASharedViewWritesToTheFile) {
  for (const auto& [read_only, copy_on_write, expected] :
       {std::tuple{true, true, "12345"}, {false, true, "12345"}, {false, false, "1x345"}}) {
    gen_mapping* mapping = nullptr;
    auto* bytes = static_cast<char*>(gen_mmap_file(file, 2, 1, read_only, copy_on_write, &mapping));
    ASSERT_NE(bytes, nullptr);
    *bytes = 'x';
    EXPECT_EQ(gen_munmap(mapping), 0);
    EXPECT_EQ(dir.read("file.txt"), expected);
  }
}

}  // namespace
