/*
 * Checks how reading a config file pulls in others: where relative paths start, which files
 * %include_many picks and in what order, and what is kept when a file cannot be had. The tests
 * write small files into dir, read a main file, mostly f through the fixture, and compare the
 * resulting tree and messages. Where files append to the order attribute, its text shows the
 * sequence in which they were read.
 */
#include "reading.h"
#include "shared/core/scope_guard.h"
#include "shared/directories/user_directories.h"
#include "shared/view_path/operations.h"

namespace {

using Include = Reading;

TEST_F(Include, PathsAreRelativeToTheIncludingFile) {
  dir.write("sub/one", "order += \"1\"\n%include <two>\n%include \"${__DIR__}/two\"\n%if 1");
  dir.write("sub/two", "order += \"2\"");
  dir.write("two", "order += \"T\"");
  // The block b stays open across the includes, and the %if opened in sub/one is closed by the
  // %endif of the main file. D may use S before S is defined, because macros are expanded at use:
  // su and b give sub.
  expectReads({
      {"b {\n%include \"sub/one\"\n%endif\n%include \"${__DIR__}/two\"\n}", "b{order=\"122T\"}"},
      {"%define D ${S}b\n%define S su\n%include \"${D}/two\"", "order=\"2\""},
      {"%define __TOOLS_DIR__ sub\n%include \"${__TOOLS_DIR__}/two\"", "order=\"2\""},
      {"%if 0\n%include \"absent\"\n%endif", ""},
  });
}

TEST_F(Include, TheDirectoryMacroAlsoServesFilesNamedByRelativePaths) {
  dir.write("sub/main", "%include \"${__DIR__}/x.odb\"\nin = \"${__DIR__}\"");
  dir.write("sub/x.odb", "a = 1");
  dir.write("main", "%include \"${__DIR__}/y.odb\"\n%include_many \"*.odb\"\nc.in = \"${__DIR__}\"");
  dir.write("y.odb", "b += 2");
  const auto changeTo = [](const std::filesystem::path& directory) {
    std::filesystem::current_path(directory);
    gen_forget_cwd();
  };
  // Goes back before the fixture's dir is destroyed, since Windows does not remove a directory
  // that is a process's current one.
  const ScopeGuard back([&, previous = std::filesystem::current_path()] { changeTo(previous); });
  changeTo(dir.native());

  ut_attr_file document("test", nullptr, false);
  EXPECT_TRUE(document.read("sub\\main"));
  EXPECT_TRUE(document.read("main"));
  // A file named without a directory is in the working directory.
  EXPECT_EQ(treeOf(document), "a=1 in=\"sub\" b=2 b=2 c{in=\"" + dir.path() + "\"}");
}

TEST_F(Include, ManyReadsTheMatchingFilesInByteOrder) {
  dir.write("d/b.odb", "order += \"b\"");
  dir.write("d/a.odb", "order += \"a\"\n%include \"c.txt\"");
  dir.write("d/Z.ODB", "order += \"Z\"");
  dir.write("d/c.txt", "order += \"c\"");
  dir.write("d/sub.odb/e.odb", "order += \"e\"");
  dir.write("last", "order += \"!\"");
  // Byte order puts Z before a, though the pattern ignores case when it matches Z.ODB. a.odb
  // brings in c.txt on the spot, hence Zacb, and the directory sub.odb contributes nothing.
  expectReads({
      {"%include_many \"d/*.odb\"\n%include \"${__DIR__}/last\"", "order=\"Zacb!\""},
      {"%include_many \"d/*.none\"\na = 1", "a=1"},
  });
}

TEST_F(Include, AFailureEndsTheInputAndFailsTheRead) {
  const std::string at = "E: \"f\", line 2: error: ";
  dir.write("outer", "%include \"absent\"\nc = 3");
  // What was stored before the failing line stays. The end also reaches outwards: after the
  // failure inside outer, neither its c nor the b of the main file is read.
  expectFails({
      {"a = 1\n%include \"absent\"\nb = 2", "a=1", at + "could not open \"absent\" "},
      {"a = 1\n%include \"outer\"\nb = 2", "a=1", "E: \"outer\", line 1: error: could not open \"absent\" "},
      {"a = 1\n%include_many \"conf*.odb\"\nb = 2", "a=1", at + "Unsupported format for include_multi"},
      {"a = 1\n%include_many \"absent/*.odb\"\nb = 2", "a=1", at + "could not open directory \"absent\" "},
      {"\n%include \"${NONE}/x\"", "", at + "could not open \"${NONE}/x\" "},
      {"\n%include \"${__VARNO_DIR__}/x\"", "",
       at + "could not open \"VARNO_DIR_WAS_USED_THIS_IS_BAD_DO_NOT_USE_THIS/x\" "},
      {"\n%include \"${__VARNO_DEFAULTS_DIR__}\"", "",
       at + "could not open \"MACRO_VARNO_DEFAULTS_DIR_WAS_USED_THIS_IS_BAD_DO_NOT_USE_THIS\" "},
  });
}

TEST_F(Include, AFileThatCannotBeOpenedOrReadFailsTheRead) {
  dir.write("d/1.odb", "a = 1");
  dir.write("d/2.odb", "b = 2");
  dir.write("unreadable", "c = 3");
  hooks.open = [](void*, const char* path, const char* mode) -> FILE* {
    const std::string_view name = path;
    FILE* file = name.ends_with("2.odb") ? nullptr : V_fopen(path, mode);
    if (name.ends_with("unreadable")) std::fputc('x', file);  // sets the stream's error flag
    return file;
  };
  expectFails({
      {"%include_many \"d/*.odb\"\nz = 1", "a=1", "E: \"f\", line 1: error: could not open \"d/2.odb\" "},
      {"%include \"unreadable\"\nz = 1", "", "E: \"unreadable\", line 1: error: could not read \"unreadable\" "},
  });
}

TEST_F(Include, TheFilterIsAskedForTheMainFileAndPlainIncludes) {
  std::vector<std::string> asked;
  hooks.user_data = &asked;
  // An entry is the last letter of the including file, or "-" for none, then that of the path
  // asked about, then the depth: fy1 is y included from f.
  hooks.include_filter = [](void* log, const char* current, const char* path, int depth) {
    const std::string name(1, std::string_view(path).back());
    const std::string from = current ? std::string(1, std::string_view(current).back()) : "-";
    static_cast<std::vector<std::string>*>(log)->push_back(from + name + std::to_string(depth));
    return name != "n";
  };
  dir.write("many.m", "m = 1\n%include \"y\"");
  dir.write("y", "y = 1");
  const std::string refused = dir.write("n", "n = 1");

  ut_attr_file document("test", &hooks, false);
  EXPECT_TRUE(document.read(refused.c_str()));
  EXPECT_TRUE(read(document, "%include \"n\"\n%include \"y\"\n%include_many \"*.m\""));
  EXPECT_EQ(treeOf(document), "y=1 m=1");
  // many.m itself is not asked about, only the y it includes. That y is at depth 3, while a plain
  // include from f is at depth 1.
  EXPECT_EQ(asked, (std::vector<std::string>{"-n0", "-f0", "fn1", "fy1", "my3"}));

  std::string opened;
  for (const UTString& path : *document.includedFiles()) opened += path.view().back();
  EXPECT_EQ(opened, "fymy");
}

}  // namespace
