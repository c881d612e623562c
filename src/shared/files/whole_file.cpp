/*
 * Loads files, whole or in part, into memory that the caller takes over. The whole-file readers
 * meet in readWhole, which sizes its block from the file, fills it through readBytes and returns
 * it as an owned string; the public functions then release it, end the program on null, or split
 * it into words. Line counting and first-line reading go through a stream instead.
 */
#include "shared/files/whole_file.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "shared/core/fatal.h"
#include "shared/files/checked_io.h"
#include "shared/files/line_reader.h"
#include "shared/files/open.h"
#include "shared/files/status.h"
#include "shared/paths/join.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"

namespace {

int readBytes(const char* path, int flags, void* buffer, int n) {
  const OwnedDescriptor file(gen_open(path, flags, 0));
  return file && n >= 0 ? gen_read(file.get(), buffer, n) : -1;
}

// The contents and a NUL; null, with `*size` left alone, for a failure.
OwnedString readWhole(const char* path, int flags, int* size = nullptr) {
  const int expected = gen_filesize(path);
  if (expected < 0) return nullptr;
  // The cast comes before the addition, so a size of INT_MAX does not overflow. Nothing below
  // writes the last byte, so the closing NUL rests on gen_alloc giving zeroed memory.
  OwnedString block(gen_alloc<char>(static_cast<size_t>(expected) + 1));
  const int count = readBytes(path, flags, block.get(), expected);
  if (count < 0) return nullptr;
  // Translation leaves some of the untranslated text after the count.
  std::fill(block.get() + count, block.get() + expected, '\0');
  if (size) *size = expected;
  return block;
}

char* readTextOrExit(const char* path, int flags) {
  OwnedString text = readWhole(path, flags);
  if (!text) gen_fatal(1, "Cannot open file '%s'\n", path);
  return text.release();
}

}  // namespace

int gen_count_lines(const char* path) {
  const OwnedStream stream(gen_fopen(path, "rb"));
  if (!stream) return 0;
  int lines = 0;
  // A line counts at its first character, the one that starts the file or follows a line feed:
  // "a\nb" gives 2, "a\n" gives 1 and an empty file 0.
  for (int previous = '\n', c = 0; (c = std::getc(stream.get())) != EOF; previous = c) lines += previous == '\n';
  return lines;
}

int gen_read_bytes(const char* path, void* buffer, int n) {
  return readBytes(path, platform::kOpenReadOnly, buffer, n);
}

int gen_read_file(const char* path, char** block, int* size) {
  // readWhole leaves the size alone when it fails, so the 0 has to be set first.
  if (size) *size = 0;
  *block = readWhole(path, platform::kOpenReadOnly, size).release();
  return *block ? 0 : -1;
}

char* gen_read_text(const char* path) { return readTextOrExit(path, platform::kOpenReadOnly); }
char* gen_read_text_translated(const char* path) { return readTextOrExit(path, platform::kOpenText); }

char* gen_read_first_line_of(const char* path) {
  const OwnedStream stream(gen_fopen(path, "rt"));
  GenLineBuffer line;
  return stream && gen_getline(stream.get(), &line) ? line.buffer.release() : nullptr;
}

char* gen_read_first_line(const char* dir, const char* name, const char* sub, const char* fallback) {
  // Without `name` and `sub` the path is a copy of `dir`, so that the owner has a string of its
  // own to free in each case.
  const OwnedString path(name && sub   ? gen_pathcat3(dir, name, sub)
                         : name || sub ? gen_pathcat(dir, name ? name : sub)
                                       : gen_strdup(dir));
  char* line = gen_read_first_line_of(path.get());
  return line ? line : gen_strdup(fallback);
}

char** gen_split_words(const char* s, int* count) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const std::string_view text = viewOf(s);
  std::vector<std::string_view> words;
  for (size_t start = 0; (start = text.find_first_not_of(kWhiteSpace, start)) != std::string_view::npos;) {
    // Behind the last word find_first_of gives npos, and substr cuts the huge count at the end of
    // the text.
    start += words.emplace_back(text.substr(start, text.find_first_of(kWhiteSpace, start) - start)).size();
  }
  if (count) *count = static_cast<int>(words.size());
  // Text of blanks alone is not empty: it passes this test and gives an array without words and a
  // count of 0.
  if (text.empty()) return nullptr;

  char** array = gen_alloc<char*>(words.size() + 2);
  std::ranges::transform(words, array, newCString);
  return array;
}

char** gen_read_words(const char* path, int* count) {
  // The temporary owner of the text lives until the call has returned, and the words are copies by
  // then.
  return gen_split_words(readWhole(path, platform::kOpenReadOnly).get(), count);
}

void gen_free_array(char** array, int n) {
  for (int i = 0; array && i < n; ++i) gen_free(array[i]);
  gen_free(array);
}
