#pragma once

#include <cstdarg>
#include <cstdint>
#include <string_view>
#include <utility>

// A string value, one pointer wide. Copies share their text, which is copied only when a holder changes it. There is
// a null string, which reads as "" and which only `isNull` tells from the empty one. Any argument may point into the
// string's own text. A string and its copies belong to one thread.
class UTString {
 public:
  // The null string; so too from a null pointer.
  UTString() : text_(share(null_block_.text)) {}
  UTString(const char* s);
  // From exactly `n` bytes; `n` is not negative.
  UTString(const char* s, int n);
  // Never null.
  explicit UTString(std::string_view s);

  UTString(const UTString& other) : text_(share(other.text_)) {}
  UTString(UTString&& other) noexcept : UTString() { swap(other); }
  ~UTString() { releaseText(text_); }

  UTString& operator=(const UTString& other) { return *this = UTString(other); }
  UTString& operator=(UTString&& other) noexcept {
    UTString(std::move(other)).swap(*this);
    return *this;
  }
  UTString& operator=(const char* s) { return s == text_ ? *this : *this = UTString(s); }
  void assign(const char* s, int n) { *this = UTString(s, n); }
  // Null operands add nothing; the result is null when all are.
  void assignConcat(const char* a, const char* b) { assignConcat(a, b, nullptr); }
  void assignConcat(const char* a, const char* b, const char* c);
  // Becomes the null string.
  void reset() { *this = UTString(); }
  void swap(UTString& other) noexcept { std::swap(text_, other.text_); }

  // The text; never a null pointer. It lasts until the string changes.
  const char* c_str() const { return text_; }
  // The text, or a null pointer for the null string.
  const char* textOrNull() const { return isNull() ? nullptr : text_; }
  std::string_view view() const { return {text_, static_cast<size_t>(length())}; }
  operator std::string_view() const { return view(); }

  int length() const;
  bool empty() const { return text_[0] == '\0'; }
  bool isNull() const { return text_ == null_block_.text; }

  // Three-way order: the first bytes compare as signed values, all later ones as unsigned. Stored data depends on it.
  static int compareText(const char* a, const char* b);
  int compare(const UTString& other) const { return compareText(text_, other.text_); }
  int compare(const char* s) const { return compareText(text_, s ? s : ""); }
  bool operator==(const UTString& other) const { return text_ == other.text_ || compare(other) == 0; }

  // Appending takes amortised constant time for each character. Null, "" and NUL change nothing.
  void append(const char* s, int n);
  void append(const char* s);
  void append(const UTString& other) { append(other.text_, other.length()); }
  void append(std::string_view s) { append(s.data(), static_cast<int>(s.size())); }
  void append(char c);

  // Formatted text, appended or in place of the value. The string is not null afterwards.
  UTString& appendf(const char* format, ...);
  UTString& vappendf(const char* format, va_list args);
  UTString& printf(const char* format, ...);
  UTString& vprintf(const char* format, va_list args);

  // Lengthens the string by `n` characters and returns them, for the caller to fill.
  char* extend(int n);
  // Replaces the value by `n` zero bytes and returns them, for the caller to fill.
  char* resetBuffer(int n);

  // The quoted form of a text: between double quotes, with a backslash before each backslash and double quote.
  static int quotedLength(const char* s, int n);
  // Writes no NUL.
  static void writeQuoted(char* dst, const char* s, int n);
  // Whether the first `n` characters (-1: all) hold a space or a quote of either kind.
  static bool needsQuotes(const char* s, int n);
  // Null or `n` <= 0 gives the null string, a text that starts with NUL the empty one.
  void assignQuoted(const char* s, int n);
  // Null changes nothing.
  void assignQuoted(const char* s);
  // Null or no characters append nothing, not even the quotes.
  void appendQuoted(const char* s, int n);
  void appendQuoted(const char* s);
  void appendQuotedIfNeeded(const char* s, int n);
  void appendQuotedIfNeeded(const char* s);

  // Edits; an index outside the text changes nothing.
  // A NUL ends the string there.
  void setChar(int index, char c);
  // Returns the previous character, or NUL. The length stays, so a NUL can be put in and taken out again.
  char replaceChar(int index, char c);
  // Removes up to `n` characters (-1: the rest).
  void erase(int index, int n);
  // Puts `s` in the place of up to `n` characters; `index` may be the length.
  void replace(int index, int n, const char* s);

  // Up to `n` characters (-1: the rest); the null string when there are none.
  UTString substr(int index, int n) const;
  // Copies the text from `index` with its NUL, but at most `n` bytes (-1: no limit), and returns how many.
  int copyOut(char* dst, int n, int index) const;
  // The index of the first match at or after `from`, or -1. NUL is found at the length.
  int find(char c, int from = 0) const;
  int find(const char* s, int from = 0) const;
  // The index of the last match that ends at or before `from` (-1: the length), or -1.
  int rfind(const char* s, int from = -1) const;

  // The text after `first_prefix`, broken at blanks into lines shorter than `width`, and at its own line feeds; each
  // further line starts with `next_prefix`. Words stay whole. `breaks` (optional) receives the number of breaks.
  UTString wrapped(int width, const char* first_prefix, const char* next_prefix, int* breaks) const;
  void wrap(int width, const char* first_prefix, const char* next_prefix, int* breaks);

  // A hash of the text below `buckets`, which is at least 1.
  uint32_t hash(uint32_t buckets) const;

 private:
  // Right before every text stands a header word: the references times kOneReference, plus the number of bytes of the
  // block that precede the text. A plain text has only that word; a builder, which can grow in place, has all of this.
  struct BuilderHeader {
    char* end = nullptr;  // the terminating NUL
    char* capacity_end = nullptr;
    int64_t word = 0;
  };
  static constexpr int64_t kOneReference = 32;
  static constexpr int64_t kPlainHeaderSize = sizeof(int64_t);
  static constexpr int64_t kBuilderHeaderSize = sizeof(BuilderHeader);

  // The null and the empty text hold a reference to themselves, and so are never freed.
  struct StaticBlock {
    BuilderHeader header{.word = kOneReference + kPlainHeaderSize};
    char text[1] = "";
  };
  static StaticBlock null_block_;
  static StaticBlock empty_block_;

  static int64_t& headerWord(char* text) { return reinterpret_cast<int64_t*>(text)[-1]; }
  static char* share(char* text) {
    headerWord(text) += kOneReference;
    return text;
  }
  static void releaseText(char* text);
  // These return a zero-filled text with one reference. A builder's `size` counts the NUL.
  static char* allocPlain(int64_t length);
  static char* allocBuilder(int64_t size);
  void adoptText(char* text) { releaseText(std::exchange(text_, text)); }
  static void putCharSink(int c, void* cursor);

  BuilderHeader& builder() const { return reinterpret_cast<BuilderHeader*>(text_)[-1]; }
  bool isUniqueBuilder() const { return headerWord(text_) == kOneReference + kBuilderHeaderSize; }
  char* moveToBuilder(int added);
  char* makeUniqueBuilder();
  void setLength(int length);

  // Room at the end of the string, and the text that it had before: arguments that point there stay readable for as
  // long as the Tail lives.
  struct Tail;
  Tail reserveTail(int n);

  char* text_;
};

struct UTString::Tail {
  char* room = nullptr;
  UTString previous;
};

// `!=` and the mirrored forms follow from these. A null pointer equals an empty text, and nothing is less than it.
inline bool operator==(const UTString& a, const char* b) { return a.compare(b) == 0; }
inline bool operator<(const UTString& a, const UTString& b) { return a.compare(b) < 0; }
inline bool operator<(const UTString& a, const char* b) { return b && a.compare(b) < 0; }

UTString operator+(const UTString& a, const UTString& b);
UTString operator+(const UTString& a, const char* b);
UTString operator+(const char* a, const UTString& b);
