#include "shared/libcxxutil/strings/ut_string.h"

#include <climits>
#include <cstring>
#include <new>

#include "shared/core/allocation.h"
#include "shared/core/fatal.h"
#include "shared/core/varargs.h"
#include "shared/format/printf.h"
#include "shared/text/ascii.h"

constinit UTString::StaticBlock UTString::null_block_;
constinit UTString::StaticBlock UTString::empty_block_;

UTString::UTString(const char* s) : UTString(s, static_cast<int>(viewOf(s).size())) {}

UTString::UTString(std::string_view s) : UTString(s.empty() ? "" : s.data(), static_cast<int>(s.size())) {}

UTString::UTString(const char* s, int n) : UTString() {
  if (!s) return;
  if (n == 0 || *s == '\0') {
    adoptText(share(empty_block_.text));
  } else {
    std::memcpy(resetBuffer(n), s, n);
  }
}

void UTString::assignConcat(const char* a, const char* b, const char* c) {
  const std::string_view parts[] = {viewOf(a), viewOf(b), viewOf(c)};
  const size_t total = parts[0].size() + parts[1].size() + parts[2].size();
  if (total == 0) {
    *this = UTString(a || b || c ? "" : nullptr);
    return;
  }
  char* text = allocPlain(static_cast<int64_t>(total));
  char* out = text;
  for (const std::string_view part : parts) out += part.copy(out, part.size());
  adoptText(text);
}

int UTString::length() const {
  const bool is_builder = headerWord(text_) % kOneReference == kBuilderHeaderSize;
  return static_cast<int>(is_builder ? builder().end - text_ : std::strlen(text_));
}

int UTString::compareText(const char* a, const char* b) {
  const int difference = static_cast<signed char>(*a) - static_cast<signed char>(*b);
  return difference != 0 || *a == '\0' ? difference : std::strcmp(a + 1, b + 1);
}

void UTString::append(const char* s, int n) {
  if (!s || n <= 0) return;
  const Tail tail = reserveTail(n);
  std::memmove(tail.room, s, n);
}

void UTString::append(const char* s) { append(viewOf(s)); }

void UTString::append(char c) {
  if (c != '\0') *extend(1) = c;
}

UTString& UTString::appendf(const char* format, ...) {
  VARIABLE_ARGUMENTS(args, format);
  return vappendf(format, args);
}

UTString& UTString::vappendf(const char* format, va_list args) {
  // Counted by a sink, because the engine gives no length when it stops at a wide character that the locale lacks.
  int n = 0;
  const GenPutChar count = [](int /*c*/, void* counter) {
    int& total = *static_cast<int*>(counter);
    total += total < INT_MAX;
  };
  gen_fmt_vformat(&n, count, format, args);

  // An argument may be this very text, which must keep its NUL until the end: so write one place further on.
  const Tail tail = reserveTail(n);
  char* cursor = tail.room + 1;
  gen_fmt_vformat(&cursor, putCharSink, format, args);
  std::memmove(tail.room, tail.room + 1, n);
  tail.room[n] = '\0';
  return *this;
}

UTString& UTString::printf(const char* format, ...) {
  VARIABLE_ARGUMENTS(args, format);
  return vprintf(format, args);
}

UTString& UTString::vprintf(const char* format, va_list args) {
  UTString formatted;
  swap(formatted.vappendf(format, args));
  return *this;
}

void UTString::putCharSink(int c, void* cursor) { *(*static_cast<char**>(cursor))++ = static_cast<char>(c); }

char* UTString::extend(int n) { return reserveTail(n).room; }

char* UTString::resetBuffer(int n) {
  adoptText(allocPlain(n));
  return text_;
}

void UTString::releaseText(char* text) {
  const int64_t word = headerWord(text) -= kOneReference;
  if (word < kOneReference) gen_free(text - word);
}

char* UTString::allocPlain(int64_t length) {
  GEN_ASSERT(length >= 0 && length < INT_MAX);
  char* text = gen_alloc<char>(kPlainHeaderSize + length + 1) + kPlainHeaderSize;
  headerWord(text) = kOneReference + kPlainHeaderSize;
  return text;
}

char* UTString::allocBuilder(int64_t size) {
  GEN_ASSERT(size > 0 && size <= INT_MAX);
  const int64_t capacity = 2 * size + 7;
  char* block = gen_alloc<char>(kBuilderHeaderSize + capacity);
  char* text = block + kBuilderHeaderSize;
  new (block) BuilderHeader{text + size - 1, text + capacity, kOneReference + kBuilderHeaderSize};
  return text;
}

// Copies the text into a builder of its own that is `added` characters longer, and returns where those are.
char* UTString::moveToBuilder(int added) {
  const std::string_view old = view();
  char* text = allocBuilder(std::ssize(old) + added + 1);
  old.copy(text, old.size());
  adoptText(text);
  return text + old.size();
}

char* UTString::makeUniqueBuilder() {
  if (!isUniqueBuilder()) moveToBuilder(0);
  return text_;
}

UTString::Tail UTString::reserveTail(int n) {
  GEN_ASSERT(n >= 0);
  const bool fits = isUniqueBuilder() && n < builder().capacity_end - builder().end;
  Tail tail{.previous = *this};
  if (fits) {
    tail.room = builder().end;
    setLength(length() + n);
  } else {
    tail.room = moveToBuilder(n);
  }
  return tail;
}

// Of a builder that has the room.
void UTString::setLength(int length) {
  builder().end = text_ + length;
  *builder().end = '\0';
}

UTString operator+(const UTString& a, const UTString& b) { return a + b.c_str(); }

UTString operator+(const UTString& a, const char* b) {
  UTString sum;
  sum.assignConcat(a.c_str(), b);
  return sum;
}

UTString operator+(const char* a, const UTString& b) {
  UTString sum;
  sum.assignConcat(a, b.c_str());
  return sum;
}
