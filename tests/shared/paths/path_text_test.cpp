#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "shared/core/scope_guard.h"
#include "shared/paths/components.h"
#include "shared/paths/extensions.h"
#include "shared/paths/join.h"
#include "shared/paths/normalize.h"
#include "shared/paths/relations.h"
#include "support/scoped_env.h"
#include "support/taken.h"

namespace {

using Text = std::optional<std::string>;
constexpr std::nullopt_t kNull = std::nullopt;

template <typename... Columns>
using Table = std::vector<std::tuple<Columns...>>;

std::string normalized(std::string path, bool convert = true) {
  gen_normalize_path_ex(path.data(), convert);
  return path.c_str();
}

// With '/' as the separator the tables can be read.
class PathText : public testing::Test {
  ScopedValue<char> separator_{gen_path_separator, '/'};
};

TEST_F(PathText, Normalizes) {
  for (const auto& [path, expected] : Table<const char*, const char*>{{"c:/a/./b/../c", "C:/a/c"},
                                                                      {"c:\\x\\..\\..\\y", "C:/y"},
                                                                      {"a/../..", ".."},
                                                                      {"../../a", "../../a"},
                                                                      {"./a/./b", "./a/b"},
                                                                      {"./../a", "../a"},
                                                                      {"./a/../b", "./b"},
                                                                      {"a//b", "a/b"},
                                                                      {"//host/share/../x", "//host/share/x"},
                                                                      {"\\\\host\\share\\..\\..\\x", "//host/share/x"},
                                                                      {"//host/share/..", "//host/share/"},
                                                                      {"//host/../../x", "//host/../x"},
                                                                      {"//host//../x", "//host//x"},
                                                                      {"//host", "//host"},
                                                                      {"/..", "/"},
                                                                      {"/../..x", "/..x"},
                                                                      {"a/b/", "a/b/"},
                                                                      {"a/b//", "a/b/"},
                                                                      {"a/b/..", "a"},
                                                                      {"a/b/.", "a/b"},
                                                                      {"a/..", ""},
                                                                      {"a/.../b", "a/.../b"},
                                                                      {"a/..b/.c", "a/..b/.c"},
                                                                      {"c:../a", "C:../a"},
                                                                      {"", ""}}) {
    EXPECT_EQ(normalized(path), expected) << path;
  }
}

TEST(PathSeparator, IsABackslashUntilChangedAndIsWrittenOnlyWithConversion) {
  EXPECT_EQ(normalized("a/b"), "a\\b");
  EXPECT_EQ(normalized("c:\\a\\..\\b/c/../d", false), "c:\\a\\..\\b/d");

  const ScopedValue restored(gen_path_separator, '\\');
  EXPECT_EQ(gen_set_path_separator(':'), ':');
  EXPECT_EQ(taken(gen_pathcat("a", "b")), "a\\b");
  gen_set_path_separator('/');
  EXPECT_EQ(taken(gen_pathcat("a\\b", "c")), "a/b/c");
}

TEST_F(PathText, Joins) {
  for (const auto& [dir, name, joined, joined_rel] : Table<const char*, const char*, Text, Text>{
           {"C:/tools", "bin/x.exe", "C:/tools/bin/x.exe", "C:/tools/bin/x.exe"},
           {"", "a/./b", "a/./b", "a/./b"},
           {"a\\", "b", "a/b", "a/b"},
           {"a", "..", ".", "."},
           {"a", "~/x", "a/~/x", "~/x"},
           {"a", "d:\\.\\x", "d:\\.\\x", "d:\\.\\x"},
           {"a/./b", "", "a/b", "a/./b"},
           {"a", nullptr, "a", "a"},
           {nullptr, nullptr, kNull, kNull}}) {
    EXPECT_EQ(taken(gen_pathcat(dir, name)), joined);
    EXPECT_EQ(taken(gen_pathcat_rel(dir, name)), joined_rel);
  }
  EXPECT_EQ(taken(gen_pathcat("//host/share", "../../x")), "//host/share/x");
  EXPECT_EQ(taken(gen_pathcat3("a", "~", "~")), "~/~");
  EXPECT_EQ(taken(gen_pathcat4("a", "b", nullptr, "d")), "a/b/d");
}

TEST_F(PathText, TellsAbsolutePaths) {
  for (const char* path : {"/a", "\\a", "c:a", "~", "~\\a"}) EXPECT_TRUE(gen_isabsolute(path)) << path;
  for (const char* path : {"", "a", "~user", "ab:"}) EXPECT_FALSE(gen_isabsolute(path)) << path;
  EXPECT_TRUE(gen_isabsolute_loose("~user"));
  EXPECT_FALSE(gen_isabsolute_loose(nullptr));
}

TEST_F(PathText, TakesPathsApart) {
  for (const auto& [path, dir, base, last, first, depth] :
       Table<const char*, Text, const char*, const char*, Text, int>{{"a/b\\c", "a/b", "c", "c", "a", 3},
                                                                     {"/a", "/", "a", "a", "a", 1},
                                                                     {"/", "/", "", "", "", 1},
                                                                     {"C:/a", "C:/", "a", "a", "C:", 2},
                                                                     {"C:a", "C:", "a", "a", "C:", 1},
                                                                     {"ab:c", "ab:", "ab:c", "c", "ab:", 1},
                                                                     {"a/b/", "a/b", "", "", "a", 2},
                                                                     {"abc", kNull, "abc", "abc", "abc", 1},
                                                                     {"", kNull, "", "", "", 0},
                                                                     {nullptr, kNull, nullptr, nullptr, kNull, 0}}) {
    SCOPED_TRACE(path ? path : "null");
    EXPECT_EQ(taken(gen_dirname(path)), dir);
    EXPECT_STREQ(gen_basename(path), base);
    EXPECT_STREQ(gen_lastcomponent(path), last);
    EXPECT_EQ(taken(gen_first_component(path)), first);
    EXPECT_EQ(gen_path_depth(path), depth);
  }
  EXPECT_STREQ(gen_first_component_end("//a/b"), "/b");
  EXPECT_STREQ(gen_first_component_end("//a"), "/a");
  EXPECT_EQ(gen_first_component_end("a"), nullptr);
  EXPECT_TRUE(gen_is_bare_name("ab:c"));
  EXPECT_FALSE(gen_is_bare_name2("ab:c"));
  EXPECT_FALSE(gen_is_bare_name("C:x") || gen_is_bare_name(""));
  EXPECT_TRUE(gen_basename_is("a/b", "b"));
  EXPECT_FALSE(gen_basename_is("a/b", "B") || gen_basename_is("a/", ""));
}

TEST_F(PathText, TellsRoots) {
  const auto is_root = [](std::string path) { return gen_is_root_path(path.c_str(), static_cast<int>(path.size())); };
  for (const char* path : {"C:", "c:\\", "//s/share", "\\\\s\\share\\"}) EXPECT_TRUE(is_root(path)) << path;
  for (const char* path : {"", "/", "C:x", "C:/a", "//s", "//s/", "//s/share/a"}) EXPECT_FALSE(is_root(path)) << path;
}

TEST_F(PathText, ReadsExtensions) {
  for (const auto& [path, ext] : Table<const char*, const char*>{{"x.TXT", "TXT"},
                                                                 {"dir.d/file", nullptr},
                                                                 {"x.", ""},
                                                                 {"libx.so.1", "so"},
                                                                 {"libx.so.1.22", "so"},
                                                                 {"libx.sa.3", "sa"},
                                                                 {"libx.so.1.2.3", "3"},
                                                                 {"data.1", "1"},
                                                                 {"libx.so.1a", "1a"},
                                                                 {".so.1", "1"},
                                                                 {"so.1", "1"}}) {
    EXPECT_STREQ(gen_getext(path), ext) << path;
  }
  EXPECT_TRUE(gen_hasext("x.TXT", ".txt") && gen_hasext("x.c", nullptr));
  EXPECT_FALSE(gen_hasext("x", nullptr) || gen_hasext("x.c", "cc"));
  EXPECT_TRUE(gen_same_stem("a/x.c", "b.d/x"));
  EXPECT_FALSE(gen_same_stem("x.c", "X.c") || gen_same_stem("x.c", "xy.c"));
  EXPECT_EQ(gen_stem_length("a.b/c"), 1);
}

TEST_F(PathText, DerivesNames) {
  for (const auto& [path, ext, replaced, added] :
       Table<const char*, const char*, Text, Text>{{"a.b/c.d", ".o", "a.b/c.o", "a.b/c.d.o"},
                                                   {"a.b/c", "o", "a.b/c.o", "a.b/c.o"},
                                                   {"f.txt", nullptr, "f", "f.txt"},
                                                   {"f.txt", "", "f.", "f.txt."},
                                                   {nullptr, ".o", "o", "o"}}) {
    EXPECT_EQ(taken(gen_replace_ext(path, ext)), replaced);
    EXPECT_EQ(taken(gen_add_ext(path, ext)), added);
  }
  EXPECT_EQ(taken(gen_basename_replace_ext("a/b.c", "o")), "b.o");
  EXPECT_EQ(taken(gen_derive_name("out/.", "src/foo.txt", "_x", ".o")), "out/foo_x.o");
  EXPECT_EQ(taken(gen_derive_name(nullptr, "src/foo.txt", nullptr, nullptr)), "foo");
  EXPECT_EQ(taken(gen_derive_name("out", nullptr, "_x", ".o")), "out/.o");

  const ScopedEnv unset("VARNOSYM", kNull);
  EXPECT_EQ(taken(gen_symfile_name("prog.exe")), "prog.sym");
  const ScopedEnv set("VARNOSYM", "..dbg");
  EXPECT_EQ(taken(gen_symfile_name("prog.exe")), "prog.dbg");
}

TEST_F(PathText, RelatesADirectoryToAPath) {
  for (const auto& [dir, path, child, within, under] :
       Table<const char*, const char*, bool, bool, bool>{{"a/b", "A/B/c", true, true, true},
                                                         {"a/b", "a/b", false, false, true},
                                                         {"a/b", "a/bc", false, false, false},
                                                         {"a/b", "a/b/c/d", false, true, true},
                                                         {"a/", "a/c", true, true, true},
                                                         {"a/b/", "a/b/", false, true, true},
                                                         {"a/b", "a\\b\\c", false, false, true},
                                                         {"a/b", "a/b/../c", false, true, false},
                                                         {"a", "abc", false, false, false},
                                                         {"/", "/a", true, true, true},
                                                         {"C:/", "c:/a", true, true, true},
                                                         {"a", nullptr, false, false, false}}) {
    SCOPED_TRACE(testing::Message() << dir << " and " << path);
    EXPECT_EQ(gen_path_is_child(dir, path), child);
    EXPECT_EQ(gen_path_is_within(dir, path), within);
    EXPECT_EQ(gen_path_is_under(path, dir), under);
  }
  EXPECT_TRUE(gen_path_same_dir("a/b/c.txt", "A/B/d.txt"));
  EXPECT_FALSE(gen_path_same_dir("a/b", "a/c/d"));
}

TEST_F(PathText, EndsWithWholeComponents) {
  EXPECT_TRUE(gen_path_endswith("C:/x/y/file.txt", "y\\file.txt", true));
  EXPECT_TRUE(gen_path_endswith("/a/b", "./b", true));
  EXPECT_TRUE(gen_path_endswith("a/b", "../../A/b", false));
  EXPECT_FALSE(gen_path_endswith("a/b", "A/b", true));
  EXPECT_FALSE(gen_path_endswith("C:/x/myfile.txt", "file.txt", false));
  EXPECT_FALSE(gen_path_endswith("b", "much/longer/b", false));
}

TEST_F(PathText, FindsRelativePaths) {
  for (const auto& [from, to, depth, expected] :
       Table<const char*, const char*, int, Text>{{"C:/a/b", "c:\\A\\c\\d", 5, "../c/d"},
                                                  {"C:/a", "C:/a/b\\c", 0, "b/c"},
                                                  {"C:/a/./b", "C:/a/c", 5, "../c"},
                                                  {"C:/a/b/c/./.", "C:/a", 2, "../.."},
                                                  {"C:/a/x/../b", "C:/a/./c/../d", 1, "../d"},
                                                  {"C:/a/.", "C:/a/b/./c", 0, "b/c"},
                                                  {"C:/a", "C:/a", 0, "."},
                                                  {"C:/a/b/c", "C:/a", 1, kNull},
                                                  {"C:/a/b/c", "C:/a", 2, "../.."},
                                                  {"C:/a/b/c/d", "C:/x", 4, "../../../../x"},
                                                  {"C:/a/b/", "C:/a/c", 1, "../c"},
                                                  {"C:/a/b", "C:/a/bc", 1, "../bc"},
                                                  {"C:/x", "D:/y", 5, kNull},
                                                  {"/x", "/y", 5, kNull},
                                                  {"//one/a", "//two/a", 5, kNull},
                                                  {"//host/a/x", "//host/b/y", 5, kNull},
                                                  {"//host/share/a", "//host/share/b", 5, "../b"},
                                                  {"//host/share/a", "//host/share/../../x", 5, "../x"},
                                                  {"a", "a/b", 5, kNull},
                                                  {nullptr, "C:/a", 5, kNull}}) {
    EXPECT_EQ(taken(gen_relpath(from, to, false, depth)), expected) << to;
  }
  EXPECT_EQ(taken(gen_relpath("a/b", "a/c", true, 1)), "../c");
}

}  // namespace
