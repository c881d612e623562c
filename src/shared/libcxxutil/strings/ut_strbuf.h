#pragma once

#include <string_view>

#include "shared/core/allocation.h"

// Builds a C string at its end and consumes it from its start. The content is always terminated, and indexes count
// from its current start. A null text reads as "", and any text may lie inside the builder itself.
class UTStrBuf {
 public:
  UTStrBuf() : UTStrBuf(kDefaultCapacity) {}
  // Empty, with `capacity` bytes of storage.
  explicit UTStrBuf(int capacity);
  explicit UTStrBuf(const char* s);
  // At most `n` characters.
  UTStrBuf(const char* s, int n);
  UTStrBuf(const UTStrBuf& other) { assign(other.view()); }
  UTStrBuf& operator=(const UTStrBuf& other);
  UTStrBuf& operator=(const char* s);

  // Hands the content out as a C string, which the caller frees. After that the builder can only be destroyed;
  // `destroy` deletes it at once.
  [[nodiscard]] char* detach(bool destroy = false);

  const char* c_str() const { return base_.get() + start_; }
  // The whole content, with any NULs from `appendNul`.
  std::string_view view() const { return {c_str(), static_cast<size_t>(length())}; }
  int length() const { return end_ - start_; }
  bool empty() const { return end_ == start_; }
  int capacity() const { return capacity_; }

  void clear();
  // Doubles the storage and adds `n` bytes.
  void grow(int n);
  // Makes the storage hold `n` characters in all, consumed ones included, and a NUL.
  void reserve(int n);

  // Ignores NUL.
  void appendChar(char c);
  // Appends a NUL that counts as content.
  void appendNul();
  // The forms with `n` take at most that many characters, and stop at a NUL.
  void append(const char* s);
  void append(const char* s, int n);
  // In the quoted form of `UTString`; "" gives two quotes, null nothing.
  void appendQuoted(const char* s) { appendQuoted(s, -1); }
  void appendQuoted(const char* s, int n);
  void appendQuotedIfNeeded(const char* s);
  void appendQuotedIfNeeded(const char* s, int n);
  // Whether the first `n` characters (-1: all) hold a space or a quote of either kind.
  static bool needsQuotes(const char* s, int n);

  // NUL when empty.
  char firstChar() const { return *c_str(); }
  char lastChar() const { return empty() ? '\0' : view().back(); }

  // Consume characters from the start, as far as there are any. Blanks are spaces and tabs.
  void advanceOne() { advance(1); }
  void advance(int n);
  void skipBlanks();

  // Remove characters from the end, as far as there are any.
  void dropLast();
  void trimTrailingBlanks();

  // These take up to `n` characters (-1: the rest) from `index`, and none when that is outside the content.
  void erase(int index, int n);
  UTStrBuf substr(int index, int n) const;
  // Writes no NUL; returns the number copied.
  int copyOut(char* dst, int n, int index) const;

  // The index of the first match, or -1.
  int find(char c, int from = 0) const;
  int find(const char* s) const;

 private:
  static constexpr int kDefaultCapacity = 8;

  std::string_view slice(int index, int n) const;
  void assign(std::string_view content);
  OwnedString moveToLargerStorage(int n);
  OwnedString makeRoom(int n);
  void dropTail(int n);

  // start_ <= end_ < capacity_, and every byte from end_ on is zero.
  OwnedString base_;
  int capacity_ = 0;
  int start_ = 0;
  int end_ = 0;
};
