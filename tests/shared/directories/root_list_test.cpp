/*
 * Checks the process-wide list of root directories and the comparison of a path with a root. Text
 * separated by semicolons or commas goes in through gen_rootlist_set or gen_rootlist_add, and
 * gen_rootlist_find gives the rest of a path below a root together with the index of that root.
 * The PathUnderRoot cases test the comparison on its own, without the list. As the list outlives a
 * test, the fixture empties it afterwards.
 */
#include "shared/directories/root_list.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "support/taken.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace {

using testing::ElementsAre;

class RootList : public testing::Test {
 protected:
  ~RootList() override { gen_rootlist_free(); }

  static std::vector<std::string> roots() {
    char** names = nullptr;
    const int count = gen_rootlist_get(&names, nullptr);
    // The array ends with a null pointer, which the count does not include.
    EXPECT_EQ(names[count], nullptr);
    return {names, names + count};
  }

  // Adds to the list, and returns the index map.
  static std::vector<int> add(const std::string& text) {
    int* map = nullptr;
    int count = 0;
    gen_rootlist_add(text.c_str(), false, true, &map, &count);
    // The map belongs to the caller; this frees it after its values were copied into the result.
    const Owned<int> owner(map);
    return {map, map + count};
  }
};

TEST_F(RootList, MapsEachEntryToItsRoot) {
  // In the map, -1 stands for a new root, -2 for an empty entry, and any other number is the index
  // of a root that was already there.
  EXPECT_THAT(add("a;;b\\"), ElementsAre(-1, -2, -1));
  // B matches b at index 1 and C matches the c just added at index 2. The later spelling replaces
  // the earlier one, and the empty entry after the last semicolon is mapped too.
  EXPECT_THAT(add("B,c;C;"), ElementsAre(1, -1, 2, -2));
  EXPECT_THAT(roots(), ElementsAre("a", "B", "C"));
  EXPECT_EQ(gen_rootlist_add("a/./x", true, true, nullptr, nullptr), 1);
  EXPECT_THAT(roots(), ElementsAre("a", "B", "C", "a\\x"));
  // With the third argument false the old roots are dropped and duplicates are kept; the result is
  // the number of entries taken.
  EXPECT_EQ(gen_rootlist_add("d;d", false, false, nullptr, nullptr), 2);
  EXPECT_THAT(roots(), ElementsAre("d", "d"));
}

TEST_F(RootList, AnEmptyTextLeavesNone) {
  for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
    // Filled anew in each round, so that the empty text has something to clear.
    ASSERT_EQ(gen_rootlist_set("a;b", false), 2);
    EXPECT_EQ(gen_rootlist_set(empty, false), 0);
    EXPECT_EQ(gen_rootlist_get(nullptr, nullptr), 0);
    EXPECT_EQ(gen_rootlist_find("a\\x", nullptr), nullptr);
  }
}

TEST_F(RootList, TakesAtMost128EntriesEachTime) {
  for (const std::string prefix : {"a", "b", "c"}) {
    std::string text;
    // Writes 200 entries, of which those numbered 0 to 127 are taken. The limit holds for one call
    // and not for the list, which grows to 384.
    for (int i = 0; i < 200; ++i) text += prefix + std::to_string(i) + ';';
    EXPECT_EQ(add(text).size(), 128u);
  }
  EXPECT_EQ(roots().size(), 3 * 128u);
  EXPECT_EQ(roots().back(), "c127");
}

TEST_F(RootList, FindsAPathUnderARootOrItsWrittenForm) {
  const TempDir dir;
  const ScopedWorkingDirectory inside(dir.native());
  // Setting resolves "sub" against the working directory, so this has to be in place before.
  ASSERT_EQ(gen_rootlist_set("C:/proj/;sub", false), 2);
  EXPECT_THAT(roots(), ElementsAre("C:\\proj", dir.path("sub")));

  int index = 7;
  // The comparison ignores case here, but the rest keeps the spelling of the path.
  EXPECT_EQ(taken(gen_rootlist_find("c:\\PROJ\\src\\m.txt", &index)), "src\\m.txt");
  EXPECT_EQ(index, 0);
  EXPECT_EQ(taken(gen_rootlist_find("C:/proj/x", nullptr)), "x");
  // A root ends at a separator, so "proj" does not cover "project". The index becomes -1 on
  // failure.
  EXPECT_EQ(gen_rootlist_find("C:\\project\\x", &index), nullptr);
  EXPECT_EQ(index, -1);

  char** names = nullptr;
  gen_rootlist_get(&names, nullptr);
  // Compared with the resolved roots alone, a relative path is not found. The list also remembers
  // the root as it was written, which is how the next call finds it.
  EXPECT_EQ(gen_rootlist_find_in("sub/x", &index, names, nullptr, 2, 1), nullptr);
  EXPECT_EQ(taken(gen_rootlist_find("sub/x", &index)), "x");
  EXPECT_EQ(index, 1);
}

TEST_F(RootList, FindsANetworkPathInAnyCase) {
  add("\\\\server\\share;C:/proj");
  int index = -1;
  EXPECT_EQ(taken(gen_rootlist_find("\\\\SERVER\\share\\x", &index)), "x");
  EXPECT_EQ(index, 0);
  EXPECT_EQ(taken(gen_rootlist_find("c:/PROJ/y", &index)), "y");
  EXPECT_EQ(index, 1);
}

TEST_F(RootList, TakesEitherSeparatorForTheOther) {
  ASSERT_EQ(gen_rootlist_set("C:\\proj\\src;\\\\server\\share\\d", false), 2);
  int index = -1;
  EXPECT_EQ(taken(gen_rootlist_find("C:/proj/src/m.c", &index)), "m.c");
  EXPECT_EQ(index, 0);
  EXPECT_EQ(taken(gen_rootlist_find("//server/share/d/x", &index)), "x");
  EXPECT_EQ(index, 1);

  gen_rootlist_free();
  // Added without being resolved, so the roots stay as written and the second call has to
  // recognize them in spite of other separators, other case and a trailing backslash.
  EXPECT_THAT(add("C:/proj/src;sub\\d"), ElementsAre(-1, -1));
  EXPECT_THAT(add("c:\\PROJ\\src\\;sub/d"), ElementsAre(0, 1));
  EXPECT_THAT(roots(), ElementsAre("c:\\PROJ\\src", "sub/d"));
  EXPECT_EQ(taken(gen_rootlist_find("C:/proj/src/m.c", &index)), "m.c");
  EXPECT_EQ(taken(gen_rootlist_find("sub\\d\\x", &index)), "x");
  EXPECT_EQ(index, 1);
}

TEST_F(RootList, UnresolvedRootsMatchRelativePathsAsWritten) {
  add("sub");
  EXPECT_EQ(taken(gen_rootlist_find("sub/x", nullptr)), "x");
}

TEST_F(RootList, TheRootOfTheCurrentDriveIsNotTheWorkingDirectory) {
  const TempDir dir;
  const ScopedWorkingDirectory inside(dir.native());
  // Three characters, such as "C:\". Without its separator, "C:" would mean the current directory
  // of that drive.
  const std::string drive_root = dir.path().substr(0, 3);
  gen_rootlist_set(drive_root.c_str(), false);
  EXPECT_EQ(taken(gen_rootlist_find((drive_root + "x").c_str(), nullptr)), "x");
}

TEST(PathUnderRoot, FoldsOnlyTheLettersOfAWindowsRoot) {
  // An empty optional means that the path is not under the root, and "." that it is the root
  // itself. The pairs [ and {, @ and `, \xC4 and \xE4, and a space and the end of the text differ
  // by 0x20, as the two cases of a letter do, so folding by that bit alone would wrongly match
  // them.
  const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
      {"C:\\proj", "c:\\PROJ", "."},
      {"C:\\proj\\", "C:\\proj", "."},
      {"C:\\proj\\", "C:\\proj\\x", "x"},
      {"C:\\proj", "C:\\proj//x", "x"},
      {"C:\\proj", "C:\\pro", {}},
      {"/r", "/R/x", {}},
      {"C:\\[a]", "C:\\{a}\\x", {}},
      {"C:\\a@", "C:\\a`\\x", {}},
      {"C:\\a ", "C:\\a", {}},
      {"C:\\\xC4", "C:\\\xE4\\x", {}},
      {"C:/proj", "C:/PROJ/x", "x"},
      {"c:proj", "C:Proj\\x", "x"},
      {"\\\\server\\share", "\\\\SERVER\\share\\x", "x"},
      {"//server/share/", "//Server/SHARE", "."},
      {"\\\\server\\share", "\\\\server\\shares\\x", {}}};
  for (const auto& [root, path, rest] : cases) EXPECT_EQ(taken(gen_path_under_root(root, path)), rest) << path;
}

TEST(PathUnderRoot, TakesBothSeparatorsAsOne) {
  // Mixed separators match, but the rest keeps its own, as in "sub/m.c". Roots without a drive or
  // server still distinguish case, whichever separator the path uses.
  const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
      {"C:\\proj\\src", "C:/proj/src/m.c", "m.c"},
      {"C:/proj/src", "C:\\proj\\src\\m.c", "m.c"},
      {"c:/proj\\src", "C:\\PROJ/src\\sub/m.c", "sub/m.c"},
      {"C:\\proj\\src", "C:/proj/srcx/m.c", {}},
      {"\\\\server\\share\\d", "//server/share/d/x", "x"},
      {"//server/share/d", "\\\\SERVER\\share\\d", "."},
      {"/r/s", "\\r\\s\\x", "x"},
      {"/r/s", "\\R\\s\\x", {}},
      {"sub\\d", "sub/d/x", "x"}};
  for (const auto& [root, path, rest] : cases) EXPECT_EQ(taken(gen_path_under_root(root, path)), rest) << path;
}

TEST(DrivePath, IsADriveAndEitherSeparator) {
  // The drive has to be a letter with a colon, followed by a separator or the end of the text.
  for (const auto& [path, drive] : {std::pair{"C:", true},
                                    {"C:\\proj", true},
                                    {"C:/proj", true},
                                    {"c:proj\\x", false},
                                    {"C", false},
                                    {"Cproj\\x", false},
                                    {"1:/x", false},
                                    {"/proj", false}}) {
    EXPECT_EQ(gen_is_drive_path(path), drive) << path;
  }
}

}  // namespace
