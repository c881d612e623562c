#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared/files/file_kind.h"
#include "shared/files/line_reader.h"
#include "shared/files/open.h"
#include "shared/files/stream_copy.h"
#include "shared/files/whole_file.h"
#include "support/stderr_of.h"
#include "support/system.h"
#include "support/taken.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::HasSubstr;

class Reading : public testing::Test {
 protected:
  OwnedStream streamOf(std::string_view contents) { return OwnedStream(gen_fopen(fileOf(contents).c_str(), "rb")); }
  std::string fileOf(std::string_view contents) { return dir.write(std::to_string(++files_), contents); }
  OwnedStream output() { return OwnedStream(gen_fopen(dir.path("out").c_str(), "wb")); }

  template <typename Reader, typename... Flags>
  std::vector<std::string> all(std::string_view contents, Reader reader, Flags... flags) {
    const OwnedStream stream = streamOf(contents);
    std::vector<std::string> texts;
    while (const char* text = reader(stream.get(), &line, flags...)) texts.emplace_back(text);
    return texts;
  }

  TempDir dir;
  GenLineBuffer line;

 private:
  int files_ = 0;
};

TEST_F(Reading, LinesEndInThreeWays) {
  EXPECT_THAT(all("\na\r\nb\rc\r\r\nd", gen_getline), ElementsAre("", "a", "b", "c", "", "d"));
  EXPECT_THAT(all("a\r", gen_getline), ElementsAre("a"));
  EXPECT_THAT(all("", gen_getline), ElementsAre());
}

TEST_F(Reading, TheLineBufferGrowsOnlyWhenItMust) {
  for (const auto& [length, capacity] : {std::pair{247, 248}, {248, 504}, {3, 504}, {504, 1016}}) {
    const std::string text(length, '\xff');
    EXPECT_THAT(all(text, gen_getline), ElementsAre(text));
    EXPECT_EQ(line.capacity, capacity);
  }
}

TEST_F(Reading, TrimmedLines) {
  const char* text = " \t# note\n a b\t# c \n\n";
  EXPECT_THAT(all(text, gen_getline_trimmed, true, true), ElementsAre("a b"));
  EXPECT_THAT(all(text, gen_getline_trimmed, false, false), ElementsAre("# note", "a b\t# c", ""));
}

TEST_F(Reading, Words) {
  const std::string word(250, 'w');
  EXPECT_THAT(all(" a\vb\f" + word + "\r\n ", gen_getword), ElementsAre("a\vb", word));

  int count = -1;
  char** words = gen_read_words(fileOf(" one  two\vthree").c_str(), &count);
  ASSERT_EQ(count, 3);
  EXPECT_THAT(std::vector<std::string>(words, words + 3), ElementsAre("one", "two", "three"));
  EXPECT_EQ(words[3], nullptr);
  gen_free_array(words, count);

  const Owned<char*> none(gen_split_words("  ", &count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(*none, nullptr);
  EXPECT_EQ(gen_split_words("", nullptr), nullptr);
  EXPECT_EQ(gen_read_words(dir.path("missing").c_str(), &count), nullptr);
}

TEST_F(Reading, ALineOfAnyLengthKeepsItsLineFeed) {
  const std::string first = std::string(5000, 'x') + '\n';
  const OwnedStream stream = streamOf(first + "last");
  for (const std::string& expected : {first, std::string("last"), std::string()}) {
    EXPECT_EQ(taken(gen_fgets_alloc(stream.get())), expected);
  }
}

TEST_F(Reading, CountsLinesAndFindsTheFirst) {
  for (const auto& [text, lines] : {std::pair{"", 0}, {"a\n", 1}, {"a\nb", 2}, {"\n\n", 2}}) {
    EXPECT_EQ(gen_count_lines(fileOf(text).c_str()), lines) << text;
  }
  const std::string root = dir.path();
  dir.write("a/b", "first\r\nsecond");
  dir.write("empty", "");
  EXPECT_EQ(taken(gen_read_first_line(root.c_str(), "a", "b", "default")), "first");
  EXPECT_EQ(taken(gen_read_first_line(root.c_str(), nullptr, "a/b", nullptr)), "first");
  for (const char* name : {"empty", "missing", "a"}) {
    EXPECT_EQ(taken(gen_read_first_line(root.c_str(), name, nullptr, "default")), "default") << name;
  }
}

TEST_F(Reading, WholeFiles) {
  const std::string bytes("a\0b\n", 4);
  char* block = nullptr;
  int size = 0;
  ASSERT_EQ(gen_read_file(fileOf(bytes).c_str(), &block, &size), 0);
  EXPECT_EQ(std::string(OwnedString(block).get(), size + 1), bytes + '\0');
  EXPECT_EQ(gen_read_file(dir.path().c_str(), &block, &size), -1);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0);

  char start[2] = {};
  EXPECT_EQ(gen_read_bytes(fileOf("xyz").c_str(), start, 2), 2);
  EXPECT_THAT(start, ElementsAre('x', 'y'));
  EXPECT_EQ(taken(gen_read_text_translated(fileOf("a\r\nb\r\n").c_str())), kOnWindows ? "a\nb\n" : "a\r\nb\r\n");
}

TEST_F(Reading, AnEmptyFileIsTheEmptyText) {
  EXPECT_EQ(taken(gen_read_text(fileOf("").c_str())), "");
  EXPECT_EQ(taken(gen_read_text_translated(fileOf("").c_str())), "");
}

TEST(ReadingDeathTest, AMissingTextEndsTheProgram) {
  EXPECT_EXIT(gen_free(gen_read_text("no such file")), ExitedWithCode(1), "Cannot open file 'no such file'");
}

TEST_F(Reading, TellsArchivesAndKeepsThePosition) {
  const std::pair<std::string, gen_archive_kind_codes> cases[] = {
      {"!<arch>\nrest", kArchiveCommon}, {"<aiaff>\n", kArchiveAiaff}, {"!<elfa>\n", kArchiveElf},
      {"!<arch64>\n", kArchive64},       {"!<elfX", kArchiveUnknown},  {"!<arch>\r", kArchiveUnknown},
      {"hello", kNotAnArchive},          {"!<a", kNotAnArchive},       {"!<arch64>\r\n", kArchiveDamaged}};
  for (const auto& [start, kind] : cases) {
    const OwnedStream stream = streamOf("-" + start);
    std::getc(stream.get());
    const std::string message =
        stderrOf([&, kind = kind] { EXPECT_EQ(gen_archive_kind(stream.get(), nullptr), kind); });
    EXPECT_EQ(message.find("'<unknown>' has had carriage-returns (\\r)\n") != std::string::npos,
              kind == kArchiveDamaged);
    EXPECT_EQ(gen_ftell64(stream.get()), 1) << start;
  }
  EXPECT_TRUE(gen_is_elf_stream(streamOf("\177ELF").get()));
  EXPECT_FALSE(gen_is_elf_stream(streamOf("\177EL").get()) || gen_is_elf_stream(nullptr));
}

TEST_F(Reading, CopiesPartsOfAStream) {
  const std::string rest(3000, 'r');
  const OwnedStream from = streamOf("abc-de" + rest);
  for (const auto& [n, expected] : {std::pair<int, std::string>{3, "abc"}, {0, ""}, {2, "de"}, {-1, rest}}) {
    EXPECT_EQ(gen_copy_stream(from.get(), output().get(), n), 0);
    EXPECT_EQ(dir.read("out"), expected);
  }
  EXPECT_EQ(gen_copy_stream(streamOf("ab").get(), output().get(), 3), -1);
  EXPECT_EQ(gen_copy_stream(streamOf("ab").get(), streamOf("read-only").get(), 2), -2);
  EXPECT_EQ(gen_copy_stream(output().get(), from.get(), -1), -1);
}

TEST_F(Reading, CopiesAFileToAStreamAndFlushesIt) {
  const std::string text(20000, 't');
  const OwnedStream to = output();
  EXPECT_EQ(gen_copy_file_to_stream(fileOf(text).c_str(), to.get()), 0);
  EXPECT_EQ(dir.read("out"), text);
  EXPECT_EQ(gen_copy_text_file_to_stream(dir.path("missing").c_str(), to.get()), -1);
  EXPECT_EQ(gen_copy_file_to_stream(fileOf(text).c_str(), streamOf("read-only").get()), -1);
}

TEST_F(Reading, AppendsFormattedText) {
  const std::string path = fileOf("a");
  EXPECT_EQ(gen_append_printf(path.c_str(), "%s=%d", "b", 5), 0);
  EXPECT_EQ(taken(gen_read_text(path.c_str())), "ab=5");
  EXPECT_EQ(gen_append_printf(dir.path("missing/file").c_str(), "x"), -1);
}

TEST_F(Reading, AFailedTransferIsNoSuccess) {
  if (kOnWindows) GTEST_SKIP() << "needs files that open, and then fail";
  EXPECT_EQ(gen_copy_file_to_stream("/proc/self/mem", output().get()), -1);
  EXPECT_EQ(gen_append_printf("/dev/full", "x"), -1);
}

}  // namespace
