#include <gmock/gmock.h>

#include <memory>

#include "platform/process.h"
#include "shared/libcxxutil/process/ut_argv.h"
#include "shared/libcxxutil/strings/ut_string_list.h"
#include "shared/process/argument_file.h"
#include "shared/process/child.h"
#include "support/arguments.h"

namespace {

Words expanded(Words words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  int count = 0;
  char** argv = gen_expand_atatfiles(pointers.data(), static_cast<int>(words.size()), &count);
  const Owned<char*> owned(argv == pointers.data() ? nullptr : argv);
  EXPECT_EQ(argv[count], nullptr);
  return {argv, argv + count};
}

Words wordsOf(const ArgumentVector& vector) {
  EXPECT_EQ(vector.argv[vector.count], nullptr);
  return {vector.argv, vector.argv + vector.count};
}

TEST(ArgumentFile, EachLineIsAnArgumentAlsoALastOneWithoutEnd) {
  const TempDir dir;
  const std::string file = "@@" + dir.write("file", "a b\r\n\r\n \t\n  c\rlast");
  EXPECT_EQ(expanded({"prog", file, "z"}), (Words{"prog", "a b", "c", "last", "z"}));
  EXPECT_TRUE(dir.exists("file"));
}

TEST(ArgumentFile, ExpandsOnlyTheCallersOwnReadableFiles) {
  const TempDir dir;
  const std::string inner = "@@" + dir.write("inner", "x\n");
  const std::string outer = "@@" + dir.write("outer", inner + "\n");
  const std::string empty = "@@" + dir.write("empty", "");
  const std::string missing = "@@" + dir.path("missing");
  EXPECT_EQ(expanded({inner, outer, empty, inner, missing}), (Words{inner, inner, "x", missing}));
}

TEST(ArgumentFile, ALongListTravelsThroughAFileThatIsThenDeleted) {
  Arguments arguments = {"one", "two words"};
  gen_write_atatfile(arguments.argv, 15);
  EXPECT_EQ(arguments.now(), (Words{"one", "two words"}));

  gen_write_atatfile(arguments.argv, 14);
  ASSERT_EQ(arguments.argv[1], nullptr);
  const std::string file = *taken(arguments.argv[0]);
  EXPECT_EQ(expanded({"prog", file}), (Words{"prog", "one", "two words"}));
  EXPECT_EQ(expanded({"prog", file}), (Words{"prog", file}));
}

// Writes the arguments with no room on the command line, then reads back what is left in their place.
Words writtenAndReadBack(Arguments arguments) {
  const char* const first = arguments.argv[0];
  gen_write_atatfile(arguments.argv, 1);
  Words read = {"prog"};
  for (char** argument = arguments.argv; *argument; ++argument) read.push_back(*argument);
  if (arguments.argv[0] != first) static_cast<void>(taken(arguments.argv[0]));
  return expanded(read);
}

TEST(ArgumentFile, OnlyArgumentsThatComeBackGoIntoTheFile) {
  const Words kept[] = {
      {"one", ""},           {"one", " led by a blank"},      {"one", "\tled by a tab"},
      {"one", "two\nlines"}, {"one", "ends with a return\r"}, {"-remove_atatfile", "two"},
  };
  for (const Words& words : kept) {
    EXPECT_EQ(writtenAndReadBack({words[0], words[1]}), (Words{"prog", words[0], words[1]})) << words[1];
  }
  EXPECT_EQ(writtenAndReadBack({"trailing blank ", "@@not a file", "a\tb", "\"quoted\""}),
            (Words{"prog", "trailing blank ", "@@not a file", "a\tb", "\"quoted\""}));
}

TEST(ArgumentVector, Splitting) {
  const std::pair<const char*, Words> cases[] = {
      {"", {}},
      {" a \t b ", {"", "a", "b"}},
      {R"(a"b c"d '"' "")", {"ab cd", "\"", ""}},
      {R"(f\ g C:\dir\)", {R"(f\ g)", R"(C:\dir\)"}},
      {"'open end", {"open end"}},
  };
  for (const auto& [line, words] : cases) EXPECT_EQ(wordsOf(ArgumentVector(line)), words) << line;
  EXPECT_EQ(wordsOf(ArgumentVector(R"(sh a\tb)", true, true)), (Words{"-sh", "a\tb"}));
  EXPECT_EQ(ut_split_command_line_list("", true), nullptr);
  const std::unique_ptr<UTStringList> list(ut_split_command_line_list(R"(sh "a b" c\td)", true));
  UTStringList expected;
  for (const char* word : {"-sh", "a b", "c\td"}) expected.pushBack(word);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(*list == expected);
}

// Under Wine it runs in code page 932 too, where the second byte of 表 (95 5C) is not a backslash.
TEST(ArgumentVector, ABackslashTakesAWholeCharacterOfTwoBytesWithIt) {
  if (!platform::isLeadByte(0x95)) GTEST_SKIP() << "The code page has no character 95 5C.";
  EXPECT_EQ(wordsOf(ArgumentVector("C:\\\x95\x5c next")), (Words{"C:\\\x95\x5c", "next"}));
  EXPECT_EQ(wordsOf(ArgumentVector("'\\\x95\x5c' next")), (Words{"\\\x95\x5c", "next"}));
  EXPECT_EQ(wordsOf(ArgumentVector("a\\\x95\x5cn b", false, true)), (Words{"a\x95\x5cn", "b"}));
}

TEST(ArgumentVector, Editing) {
  const char* const list[] = {"-x", "value", nullptr};
  EXPECT_EQ(wordsOf(ArgumentVector(list, 2)), (Words{"-x", "value"}));
  EXPECT_EQ(wordsOf(ArgumentVector(list, 0)), Words{});

  ArgumentVector vector("prog -o");
  ut_argv_insert_list(&vector.argv, &vector.count, 1, list);
  ut_argv_insert(&vector.argv, &vector.count, 5, "out of range");
  ASSERT_EQ(wordsOf(vector), (Words{"prog", "-x", "value", "-o"}));

  const OwnedString removed[] = {OwnedString(vector.argv[1]), OwnedString(vector.argv[2]), OwnedString(vector.argv[3])};
  EXPECT_EQ(taken(ut_argv_take_option(&vector.argv, &vector.count, "-o")), std::nullopt);
  EXPECT_EQ(taken(ut_argv_take_option(&vector.argv, &vector.count, "-x")), "value");
  EXPECT_TRUE(ut_argv_remove(&vector.argv, &vector.count, "-o"));
  EXPECT_FALSE(ut_argv_remove(&vector.argv, &vector.count, "-o"));
  EXPECT_EQ(wordsOf(vector), Words{"prog"});
}

}  // namespace
