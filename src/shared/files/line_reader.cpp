#include "shared/files/line_reader.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "shared/text/char_tests.h"
#include "shared/text/duplicate.h"

namespace {

using Growth = int64_t (*)(int64_t capacity);

int64_t lineGrowth(int64_t capacity) { return capacity == 0 ? 248 : 2 * capacity + 8; }
int64_t wordGrowth(int64_t capacity) { return capacity + 250; }

// Makes the buffer hold `size` bytes, which are at most two more than it holds. False when an int cannot count them.
bool reserve(GenLineBuffer* line, int64_t size, Growth growth) {
  if (size <= line->capacity) return true;
  const int64_t capacity = growth(line->capacity);
  if (capacity > std::numeric_limits<int>::max()) return false;
  line->buffer.reset(static_cast<char*>(gen_alloc_hooks.realloc(line->buffer.release(), capacity)));
  line->capacity = static_cast<int>(capacity);
  return true;
}

// Stores `c` and the characters after it until one is `EOF` or ends the text; that one is left in `c`.
template <typename IsEnd>
char* readUntil(FILE* stream, int& c, IsEnd is_end, GenLineBuffer* line, Growth growth) {
  if (c == EOF || !reserve(line, 1, growth)) return nullptr;
  int length = 0;
  for (; c != EOF && !is_end(c); c = std::getc(stream)) {
    if (!reserve(line, length + 2, growth)) return nullptr;
    line->buffer.get()[length++] = static_cast<char>(c);
  }
  line->buffer.get()[length] = '\0';
  return line->buffer.get();
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

char* gen_getline(FILE* stream, GenLineBuffer* line) {
  int c = std::getc(stream);
  char* text = readUntil(
      stream, c, [](int end) { return end == '\n' || end == '\r'; }, line, lineGrowth);
  if (c == '\r') {
    c = std::getc(stream);
    if (c != '\n' && c != EOF && std::ungetc(c, stream) == EOF) return nullptr;
  }
  return text;
}

char* gen_getline_trimmed(FILE* stream, GenLineBuffer* line, bool skip_empty, bool strip_comments) {
  while (char* text = gen_getline(stream, line)) {
    while (isBlank(*text)) ++text;
    size_t length = std::strcspn(text, strip_comments ? "#" : "");
    while (length > 0 && isBlank(text[length - 1])) --length;
    text[length] = '\0';
    if (length > 0 || !skip_empty) return text;
  }
  return nullptr;
}

char* gen_getword(FILE* stream, GenLineBuffer* line) {
  int c = std::getc(stream);
  while (c != EOF && gen_isspace(c)) c = std::getc(stream);
  return readUntil(
      stream, c, [](int end) { return gen_isspace(end); }, line, wordGrowth);
}

char* gen_fgets_alloc(FILE* stream) {
  if (!stream) return nullptr;
  std::string text;
  for (int c = 0; c != '\n' && (c = std::getc(stream)) != EOF;) text += static_cast<char>(c);
  return newCString(text);
}
