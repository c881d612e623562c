#include "shared/libcxxutil/strings/ut_strbuf.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "shared/core/fatal.h"
#include "shared/libcxxutil/strings/ut_string.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int lengthOf(std::string_view text) { return static_cast<int>(text.size()); }

int toIndex(size_t match) { return match == std::string_view::npos ? -1 : static_cast<int>(match); }

}  // namespace

UTStrBuf::UTStrBuf(int capacity) : base_(gen_alloc<char>(std::max(capacity, 1))), capacity_(std::max(capacity, 1)) {}

UTStrBuf::UTStrBuf(const char* s) { assign(viewOf(s)); }

UTStrBuf::UTStrBuf(const char* s, int n) { assign(viewOf(s, std::max(n, 0))); }

UTStrBuf& UTStrBuf::operator=(const UTStrBuf& other) {
  assign(other.view());
  return *this;
}

UTStrBuf& UTStrBuf::operator=(const char* s) {
  assign(viewOf(s));
  return *this;
}

void UTStrBuf::assign(std::string_view content) {
  base_.reset(newCString(content));
  start_ = 0;
  end_ = lengthOf(content);
  capacity_ = end_ + 1;
}

char* UTStrBuf::detach(bool destroy) {
  std::memmove(base_.get(), c_str(), length() + 1);
  char* content = base_.release();
  if (destroy) delete this;
  return content;
}

void UTStrBuf::clear() {
  start_ = 0;
  dropTail(end_);
}

void UTStrBuf::grow(int n) { moveToLargerStorage(n); }

void UTStrBuf::reserve(int n) {
  if (n >= capacity_) grow(n - capacity_ + 1);
}

// This and `makeRoom` return the storage given up, if any: an argument may still point into it.
OwnedString UTStrBuf::moveToLargerStorage(int n) {
  const int64_t capacity = int64_t{2} * capacity_ + n;
  GEN_ASSERT(n >= 0 && capacity <= INT_MAX);
  OwnedString larger(gen_alloc<char>(capacity));
  std::memcpy(larger.get(), base_.get(), end_);
  capacity_ = static_cast<int>(capacity);
  return std::exchange(base_, std::move(larger));
}

OwnedString UTStrBuf::makeRoom(int n) { return n < capacity_ - end_ ? nullptr : moveToLargerStorage(n); }

void UTStrBuf::appendChar(char c) {
  if (c == '\0') return;
  makeRoom(1);
  base_.get()[end_++] = c;
}

void UTStrBuf::appendNul() {
  makeRoom(1);
  ++end_;
}

void UTStrBuf::append(const char* s) { append(s, lengthOf(viewOf(s))); }

void UTStrBuf::append(const char* s, int n) {
  const std::string_view text = viewOf(s, std::max(n, 0));
  const OwnedString previous = makeRoom(lengthOf(text));
  end_ += static_cast<int>(text.copy(base_.get() + end_, text.size()));
}

void UTStrBuf::appendQuoted(const char* s, int n) {
  if (!s) return;
  const int count = lengthOf(viewOf(s, n));
  const int quoted_length = UTString::quotedLength(s, count);
  const OwnedString previous = makeRoom(quoted_length);
  UTString::writeQuoted(base_.get() + end_, s, count);
  end_ += quoted_length;
}

void UTStrBuf::appendQuotedIfNeeded(const char* s) { appendQuotedIfNeeded(s, lengthOf(viewOf(s))); }

void UTStrBuf::appendQuotedIfNeeded(const char* s, int n) {
  if (needsQuotes(s, n)) {
    appendQuoted(s, n);
  } else {
    append(s, n);
  }
}

bool UTStrBuf::needsQuotes(const char* s, int n) { return UTString::needsQuotes(s, n); }

void UTStrBuf::advance(int n) { start_ += std::clamp(n, 0, length()); }

void UTStrBuf::skipBlanks() {
  while (isBlank(firstChar())) advanceOne();
}

void UTStrBuf::dropTail(int n) {
  end_ -= n;
  std::memset(base_.get() + end_, 0, n);
}

void UTStrBuf::dropLast() {
  if (!empty()) dropTail(1);
}

void UTStrBuf::trimTrailingBlanks() {
  while (isBlank(lastChar())) dropTail(1);
}

std::string_view UTStrBuf::slice(int index, int n) const {
  if (index < 0 || index >= length() || n < -1) return "";
  return view().substr(index, n == -1 ? length() : n);
}

void UTStrBuf::erase(int index, int n) {
  const int count = lengthOf(slice(index, n));
  if (count == 0) return;
  char* gap = base_.get() + start_ + index;
  std::memmove(gap, gap + count, length() - index - count);
  dropTail(count);
}

UTStrBuf UTStrBuf::substr(int index, int n) const {
  UTStrBuf part;
  if (const std::string_view text = slice(index, n); !text.empty()) part.assign(text);
  return part;
}

int UTStrBuf::copyOut(char* dst, int n, int index) const {
  const std::string_view text = slice(index, n);
  return static_cast<int>(text.copy(dst, text.size()));
}

int UTStrBuf::find(char c, int from) const { return toIndex(view().find(c, from)); }

int UTStrBuf::find(const char* s) const { return toIndex(view().find(viewOf(s))); }
