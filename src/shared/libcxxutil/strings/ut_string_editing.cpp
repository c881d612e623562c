// UTString: edits in place, substrings, searches and the hash.

#include <algorithm>
#include <cstring>
#include <functional>

#include "shared/libcxxutil/strings/ut_string.h"
#include "shared/text/ascii.h"

void UTString::setChar(int index, char c) {
  replaceChar(index, c);
  if (c == '\0' && index >= 0 && index < length()) setLength(index);
}

char UTString::replaceChar(int index, char c) {
  char* text = makeUniqueBuilder();
  return index >= 0 && index < length() ? std::exchange(text[index], c) : '\0';
}

void UTString::erase(int index, int n) {
  char* text = makeUniqueBuilder();
  if (index < 0 || index >= length() || n < -1) return;
  const int rest = length() - index;
  if (n == -1 || n > rest) n = rest;
  std::memmove(text + index, text + index + n, rest - n);
  setLength(length() - n);
}

void UTString::replace(int index, int n, const char* s) {
  const int old_length = length();
  if (index < 0 || index > old_length || n < 0) return;
  n = std::min(n, old_length - index);

  // When `s` lies in this text, a second reference sends the edit to a copy.
  const bool own_text = std::less_equal<>()(text_, s) && std::less_equal<>()(s, text_ + old_length);
  const UTString original = own_text ? *this : UTString();
  const std::string_view inserted = viewOf(s);
  if (const int growth = static_cast<int>(inserted.size()) - n; growth > 0) {
    extend(growth);
    std::memmove(text_ + index + n + growth, text_ + index + n, old_length - index - n);
  } else {
    erase(index, -growth);
  }
  inserted.copy(text_ + index, inserted.size());
}

UTString UTString::substr(int index, int n) const {
  const int total = length();
  if (index < 0 || index >= total || n == 0 || n < -1) return {};
  if (index == 0 && n >= total) return *this;
  return UTString(viewOf(text_ + index, n));
}

int UTString::copyOut(char* dst, int n, int index) const {
  const int rest = length() - index + 1;
  const int count = n == -1 ? rest : std::clamp(n, 0, rest);
  std::copy_n(text_ + index, count, dst);
  return count;
}

int UTString::find(char c, int from) const {
  const char* match = from >= 0 && from <= length() ? std::strchr(text_ + from, c) : nullptr;
  return match ? static_cast<int>(match - text_) : -1;
}

int UTString::find(const char* s, int from) const {
  const char* match = from >= 0 && from <= length() ? std::strstr(text_ + from, s) : nullptr;
  return match ? static_cast<int>(match - text_) : -1;
}

int UTString::rfind(const char* s, int from) const {
  if (from == -1) from = length();
  if (from < 0 || from > length()) return -1;
  const size_t match = view().substr(0, from).rfind(s);
  return match == std::string_view::npos ? -1 : static_cast<int>(match);
}

uint32_t UTString::hash(uint32_t buckets) const {
  // The PJW hash, except that the first characters are never folded, even where high bytes reach the top nibble.
  constexpr size_t kUnfolded = 6;
  constexpr uint32_t kTopNibble = 0xF0000000;
  uint32_t value = 0;
  for (size_t i = 0; text_[i]; ++i) {
    value = value * 16 + static_cast<unsigned char>(text_[i]);
    const uint32_t top = i < kUnfolded ? 0 : value & kTopNibble;
    value ^= top ^ (top >> 24);
  }
  return value % buckets;
}
