/*
 * Checks walking, creating, emptying, removing and moving directories and files on a real file
 * system. The Tree fixture gives each test a temporary directory and makes it the working
 * directory, so the tests use short relative names. Files hold their own names, so their contents
 * tell later which file was moved where. Many cases provoke a failure and then list the directory,
 * to show that nothing was lost and no temporary file stayed behind. What can be provoked differs
 * by system, so some cases are skipped on one or the other.
 */
#include <gmock/gmock.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/directories.h"
#include "platform/file_status.h"
#include "shared/directories/create.h"
#include "shared/directories/dirwalk.h"
#include "shared/directories/move.h"
#include "shared/directories/remove.h"
#include "shared/files/open.h"
#include "shared/files/permissions.h"
#include "shared/files/whole_file.h"
#include "support/system.h"
#include "support/taken.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// These share a signature and the promises tested below, so the tests loop over them.
constexpr std::array kMoveFunctions = {gen_rename, gen_rename_transacted, gen_move};

class Tree : public testing::Test {
 protected:
  // Each file holds its own name.
  void create(std::initializer_list<const char*> names) const {
    for (const char* name : names) dir.write(name, name);
  }

  static std::vector<std::string> entriesOf(const char* name) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(name)) names.push_back(entry.path().filename().string());
    return names;
  }

  // Has to be declared before `inside`, which is built from its path and is destroyed before it.
  const TempDir dir;
  const ScopedWorkingDirectory inside{dir.native()};
};

TEST_F(Tree, TheWalkerFilters) {
  create({"d/a.txt", "d/b.TXT", "d/c.o", "d/CVS/x", "d/sub/x"});
  const auto walked = [](bool skip_files, const char* ext, bool skip_dirs, bool skip_dots, bool skip_vcs) {
    gen_dirwalk walk;
    EXPECT_TRUE(gen_dirwalk_open(&walk, "d"));
    gen_dirwalk_set_file_filter(&walk, skip_files, ext);
    gen_dirwalk_set_dir_filter(&walk, skip_dirs, skip_dots, skip_vcs);
    std::vector<std::string> names;
    while (const char* name = gen_dirwalk_next(&walk)) names.push_back(name + std::string(walk.is_dir ? "/" : ""));
    // Asking again after the end has to give null again.
    EXPECT_EQ(gen_dirwalk_next(&walk), nullptr);
    gen_dirwalk_close(&walk);
    return names;
  };
  // The extension filter is off and only the dot entries are skipped, so the CVS directory shows
  // up.
  EXPECT_THAT(walked(false, nullptr, false, true, false),
              UnorderedElementsAre("a.txt", "b.TXT", "c.o", "CVS/", "sub/"));
  EXPECT_THAT(walked(true, nullptr, false, false, true), UnorderedElementsAre("./", "../", "sub/"));
  // The extension is compared without regard to case, and directories are left out by their own
  // filter.
  EXPECT_THAT(walked(false, ".txt", true, false, false), UnorderedElementsAre("a.txt", "b.TXT"));

  gen_dirwalk walk;
  for (const char* name : {"d/a.txt", "missing", ""}) EXPECT_FALSE(gen_dirwalk_open(&walk, name)) << name;
  // A walk whose opening failed can still be asked for a name, and gives none.
  EXPECT_EQ(gen_dirwalk_next(&walk), nullptr);
}

TEST_F(Tree, ListsAndFinds) {
  create({"d/e/wanted/x", "d/e/CVS/wanted"});
  char** paths = nullptr;
  const int count = gen_listdir("d/e", &paths);
  // The entries "." and ".." are listed too, joined and normalized: d/e/. becomes d\e and d/e/..
  // becomes d. This is why an empty directory counts 2 below.
  EXPECT_THAT(std::vector<std::string>(paths, paths + count),
              UnorderedElementsAre("d", "d\\e", "d\\e\\wanted", "d\\e\\CVS"));
  EXPECT_EQ(paths[count], nullptr);
  gen_free_array(paths, count);
  EXPECT_EQ(gen_listdir("missing", &paths), 0);
  EXPECT_EQ(paths, nullptr);

  // The directory d/e/wanted does not count, as a file is sought. With false, the search does not
  // go below d.
  EXPECT_EQ(taken(gen_findfile("d", "wanted", 4, true)), "d\\e\\CVS\\wanted");
  EXPECT_EQ(gen_findfile("d", "wanted", 4, false), nullptr);
  // The name is that of a single entry; with a directory in it, it is not found although the file
  // exists.
  EXPECT_EQ(gen_findfile("d/e", "CVS/wanted", 4, true), nullptr);

  fs::create_directory("empty");
  EXPECT_EQ(gen_listdir("empty", nullptr), 2);
  EXPECT_TRUE(gen_isemptydir("empty"));
  EXPECT_FALSE(gen_isemptydir("d") || gen_isemptydir("missing"));
}

TEST_F(Tree, CreatesDirectories) {
  create({"file"});
  EXPECT_EQ(gen_mkdir("a/", 0755), 0);
  // A directory that is already there counts as success, whereas the raw variant reports it as a
  // failure.
  EXPECT_EQ(gen_mkdir("a", 0755), 0);
  EXPECT_EQ(gen_mkdir_raw("a", 0755), -1);
  // The first two characters are a bare drive such as "C:", which exists already.
  EXPECT_EQ(gen_mkdir(dir.path().substr(0, 2).c_str(), 0755), 0);
  EXPECT_EQ(gen_mkdir("file", 0755), -1);
  // The parent a/b is missing, and this function creates one level only. The recursive one below
  // creates both.
  EXPECT_EQ(gen_mkdir("a/b/c", 0755), -1);
  EXPECT_EQ(gen_mkdir_recursive("a/b\\c/", 0755), 0);
  EXPECT_TRUE(gen_mkdir_parents(dir.path("x/y").c_str(), 0755));
  EXPECT_TRUE(fs::is_directory("a/b/c") && fs::is_directory("x/y"));
  EXPECT_FALSE(gen_mkdir_parents("file/y", 0755));
  EXPECT_TRUE(gen_mkdir_parents("", 0755));
}

TEST_F(Tree, RemovesTreesWithTheirReadOnlyFiles) {
  create({"d/a", "d/sub/deep/b", "e/c"});
  // A read-only file deep in the tree has to go as well, without the caller making it writable
  // first.
  gen_chmod_readonly("d/sub/deep/b", 0);
  EXPECT_EQ(gen_remove_force("d"), -1);
  // Empties the directory but keeps it, whereas gen_rmtree below takes the directory too.
  EXPECT_EQ(gen_empty_dir("d"), 0);
  EXPECT_THAT(entriesOf("d"), IsEmpty());
  EXPECT_EQ(gen_rmtree("e\\"), 0);
  EXPECT_THAT(entriesOf("."), UnorderedElementsAre("d"));
}

TEST_F(Tree, RemovalStaysInsideTheTree) {
  // One directory inside d is literally named "~". Taking that for the home directory, or for the
  // one of that name beside d, would remove files outside the tree.
  create({"d/~/x", "~/precious"});
  // The bitwise "and" runs both functions and gives -1 only if both failed. The last name is a
  // file, which neither of them may remove.
  for (const char* name : {"", "missing", "~/precious"}) EXPECT_EQ(gen_rmtree(name) & gen_empty_dir(name), -1) << name;
  EXPECT_EQ(gen_rmtree("d"), 0);
  EXPECT_TRUE(dir.exists("~/precious"));
}

TEST_F(Tree, ALinkIsRemovedAsALink) {
  if (kOnWindows) GTEST_SKIP() << "making links takes a privilege";
  create({"d/x", "outside/precious"});
  // A link's target is relative to the directory of the link, so this one leads out of d. The
  // links to a file and to nothing test the other two kinds.
  fs::create_directory_symlink("../outside", "d/to_directory");
  fs::create_symlink("../outside/precious", "d/to_file");
  fs::create_symlink("nowhere", "d/dangling");
  fs::create_directory_symlink("outside", "link");
  EXPECT_EQ(gen_rmtree("d"), 0);
  // With a trailing slash the system would follow the link to its directory, so the slashes have
  // to be dropped before the link is examined.
  EXPECT_EQ(gen_rmtree("link//"), 0);
  EXPECT_THAT(entriesOf("."), UnorderedElementsAre("outside"));
  EXPECT_TRUE(dir.exists("outside/precious"));
}

TEST_F(Tree, TheSearchForAFileDoesNotFollowLinks) {
  if (kOnWindows) GTEST_SKIP() << "making links takes a privilege";
  create({"d/sub/x", "outside/wanted"});
  fs::create_directory_symlink("../outside", "d/to_outside");
  // Leads back to d, so a search that followed links would go round in a circle.
  fs::create_directory_symlink("..", "d/sub/up");
  EXPECT_EQ(taken(gen_findfile("d", "wanted", 4, true)), std::nullopt);
  EXPECT_EQ(taken(gen_findfile("d", "missing", 4, true)), std::nullopt);
  EXPECT_EQ(taken(gen_findfile("d", "x", 4, true)), "d\\sub\\x");
}

#ifdef _WIN32
// Under Wine, has the system below make `link` a link to `target`, both in the working directory, and says whether it
// did. Wine tells neither when such a program ends nor how.
bool madeLinkBelowWine(const std::string& target, const std::string& link) {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  // Only the ntdll of Wine exports this function, so on real Windows the test is skipped.
  if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) return false;
  std::string line = "Z:\\bin\\ln -s " + target + " " + link;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA("Z:\\bin\\ln", line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      fs::current_path().string().c_str(), &startup, &process)) {
    return false;
  }
  // The handles are of no use for waiting here, so they are closed at once and the loop looks for
  // the link itself, every 10 ms for up to a minute.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  constexpr int kPatienceMs = 60000;
  for (int waited = 0; waited < kPatienceMs; waited += 10) {
    if (GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(10);
  }
  return false;
}

TEST_F(Tree, ALinkThatWineShowsIsNotFollowed) {
  create({"d/x", "outside/precious"});
  if (!madeLinkBelowWine("../outside", "d/to_directory")) GTEST_SKIP() << "needs Wine, to make a link";
  EXPECT_TRUE(platform::isLink("d\\to_directory"));
  EXPECT_EQ(taken(gen_findfile("d", "precious", 4, true)), std::nullopt);
  // Wine cannot remove such a link, and the tree with it; a system that can removes both.
  EXPECT_EQ(gen_rmtree("d") == 0, !dir.exists("d"));
  EXPECT_FALSE(dir.exists("d/x"));
  EXPECT_EQ(dir.read("outside/precious"), "outside/precious");
}
#endif

TEST_F(Tree, RemovesChosenFiles) {
  create({"d/a.o", "d/b.O", "d/c", "d/e", "d/f", "d/sub/x.o"});
  // The extension is given without its dot and matches in either case. The file x.o stays in
  // "sub", since subdirectories are not entered.
  EXPECT_EQ(gen_remove_files_with_ext("d", "o"), 0);
  EXPECT_THAT(entriesOf("d"), UnorderedElementsAre("c", "e", "f", "sub"));
  // A null among the files to keep is allowed and does not end the list.
  EXPECT_EQ(gen_remove_files_except("d", "d\\c", nullptr, "d\\f"), 0);
  EXPECT_THAT(entriesOf("d"), UnorderedElementsAre("c", "f", "sub"));
  EXPECT_EQ(gen_remove_files("d"), 0);
  EXPECT_THAT(entriesOf("d"), UnorderedElementsAre("sub"));
  EXPECT_EQ(gen_remove_files("missing"), -1);
}

TEST_F(Tree, RemovalGoesOnAfterAFailureAndReportsIt) {
  if (!kOnWindows) GTEST_SKIP() << "only Windows refuses to remove an open file";
  // The file that cannot be removed lies between two others in name, so a removal that stopped at
  // the first failure would probably leave one of them behind.
  for (const auto remove : {gen_remove_files, gen_empty_dir, gen_rmtree}) {
    create({"d/a", "d/m", "d/z"});
    const OwnedStream held(gen_fopen("d/m", "rb"));
    gen_chmod_readonly("d/m", 0);
    EXPECT_EQ(remove("d"), -1);
    EXPECT_THAT(entriesOf("d"), UnorderedElementsAre("m"));
    // The call gives the mode from before, so this shows that the file is still read-only after
    // the failed removal. It also makes the file writable, which the next round needs to write it
    // again.
    EXPECT_FALSE(gen_chmod_add_rw("d/m", 0) & 0200);
  }
}

TEST_F(Tree, ARenameReplacesEvenAReadOnlyTarget) {
  for (const auto move : kMoveFunctions) {
    create({"from", "to"});
    gen_chmod_readonly("to", 0);
    EXPECT_EQ(move("from", "to"), 0);
    EXPECT_EQ(dir.read("to"), "from");
    EXPECT_THAT(entriesOf("."), UnorderedElementsAre("to"));
  }
}

TEST_F(Tree, OneStepReplacesOnlyAWritableFile) {
  create({"from", "to", "read_only", "folder/x"});
  gen_chmod_readonly("read_only", 0);
  // This lower function has to refuse, with EACCES, what the functions above achieve by extra
  // steps. errno is cleared first so that an old value cannot pass for the new one.
  for (const char* target : {"read_only", "folder"}) {
    errno = 0;
    EXPECT_EQ(platform::replaceFile("from", target), -1) << target;
    EXPECT_EQ(errno, EACCES) << target;
  }
  EXPECT_EQ(dir.read("read_only"), "read_only");
  EXPECT_EQ(platform::replaceFile("from", "to"), 0);
  EXPECT_EQ(dir.read("to"), "from");
  EXPECT_THAT(entriesOf("."), UnorderedElementsAre("to", "read_only", "folder"));
}

TEST_F(Tree, AFailedRenameLosesNothing) {
  create({"to", "folder/x"});
  for (const auto move : kMoveFunctions) {
    EXPECT_EQ(move("missing", "to"), -1);
    EXPECT_EQ(move("folder", "to"), -1);
    EXPECT_EQ(move("to", "folder"), -1);
    // Source and target are the same file, once by the same name and once by another. Removing the
    // target first would lose the file.
    EXPECT_EQ(move("to", "to"), 0);
    EXPECT_EQ(move("to", dir.path("to").c_str()), 0);
    ASSERT_EQ(dir.read("to"), "to");
  }
}

TEST_F(Tree, TheTargetComesBackWhenTheSourceCannotMove) {
  create({"from", "to"});
  // Windows renames no open file, and Linux none from another file system.
  const OwnedStream held(gen_fopen("from", "rb"));
  const char* from = kOnWindows ? "from" : "/proc/version";
  EXPECT_EQ(gen_rename(from, "to"), -1);
  EXPECT_EQ(dir.read("to"), "to");
  // No file under a temporary name may remain from putting the target aside.
  EXPECT_THAT(entriesOf("."), UnorderedElementsAre("from", "to"));
}

TEST_F(Tree, AFileThatCannotBeRenamedIsCopied) {
  if (!kOnWindows) GTEST_SKIP() << "only Windows refuses to replace an open file";
  create({"from", "to"});
  // The open target cannot be replaced, so gen_move has to fall back to copying the contents and
  // then remove the source.
  const OwnedStream held(gen_fopen("to", "rb"));
  EXPECT_EQ(gen_move("from", "to"), 0);
  EXPECT_EQ(dir.read("to"), "from");
  EXPECT_THAT(entriesOf("."), UnorderedElementsAre("to"));
}

TEST_F(Tree, AFileFromAnotherFileSystemIsCopiedAndLeaves) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a second file system";
#else
  // A random name keeps concurrent runs apart in this shared directory.
  const fs::path source = "/dev/shm/dor4aze-move-" + std::to_string(std::random_device()());
  struct stat here {};
  struct stat there {};
  // A rename fails between file systems, so the test makes sense only if the device numbers
  // differ.
  if (stat("/dev/shm", &there) != 0 || stat(".", &here) != 0 || here.st_dev == there.st_dev) {
    GTEST_SKIP() << "needs a second file system";
  }
  // The temporary stream is closed at the end of this statement, so the text is written before the
  // file is moved.
  std::ofstream(source) << "from";
  gen_chmod_readonly(source.c_str(), 0);
  create({"to"});
  EXPECT_EQ(gen_move(source.c_str(), "to"), 0);
  EXPECT_EQ(dir.read("to"), "from");
  // The copy takes over the read-only mode of the source, as a rename would have done.
  EXPECT_FALSE(gen_getmode("to", nullptr) & 0200);
  EXPECT_THAT(entriesOf("."), UnorderedElementsAre("to"));
  EXPECT_FALSE(fs::exists(source));
#endif
}

TEST_F(Tree, AMoveWhoseCopyFailsLeavesTheOldTarget) {
  if (kOnWindows) GTEST_SKIP() << "needs a file that cannot be renamed, opens, and then fails";
  create({"to"});
  // It is on another file system, and cannot be read from its start.
  EXPECT_EQ(gen_move("/proc/self/mem", "to"), -1);
  // The old contents prove that the target is not overwritten until the copy has succeeded.
  EXPECT_EQ(dir.read("to"), "to");
  EXPECT_THAT(entriesOf("."), UnorderedElementsAre("to"));
}

TEST_F(Tree, MovingFilesGoesOnAfterAFailureAndReportsIt) {
  // e/m.c is a directory, so the file d/m.c cannot take its place and its move has to fail.
  create({"d/a.o", "d/b.c", "d/m.c", "d/z.c", "d/sub/x", "e/m.c/in_the_way"});
  EXPECT_EQ(gen_move_files("d", "e", "o"), 0);
  EXPECT_THAT(entriesOf("e"), UnorderedElementsAre("a.o", "m.c"));
  // Moving a directory's files into itself succeeds and leaves them there; without an extension or
  // with "*" all files are meant.
  EXPECT_EQ(gen_move_files("d", "d", nullptr), 0);
  EXPECT_EQ(gen_move_files("d", "e", "*"), -1);
  EXPECT_THAT(entriesOf("d"), UnorderedElementsAre("m.c", "sub"));
  // The files b.c and z.c were moved although m.c failed, and "sub" stayed because it is a
  // directory.
  EXPECT_EQ(dir.read("e/z.c"), "d/z.c");
}

}  // namespace
