#include "shared/stp_transport/messages/text_scan.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Sixteen characters that the processor compares at once.
using Block = char __attribute__((vector_size(16)));

// Whether a character can open or close a value, or ends the text; for a block, that of each of its characters.
template <typename Chars>
auto isMark(Chars c) {
  const auto brace = c | 0x20;  // takes the square brackets to the braces
  return brace == '{' || brace == '}' || c == '"' || c == '(' || c == '\0';
}

bool holdsMark(const char* p) {
  Block block;
  std::memcpy(&block, p, sizeof block);
  const auto [first_half, second_half] = std::bit_cast<std::array<uint64_t, 2>>(isMark(block));
  return (first_half | second_half) != 0;
}

// Each level of nesting passes over an array of flash contents once more, hence the blocks.
const char* nextMark(const char* p, const char* readable_end) {
  while (readable_end - p >= std::ptrdiff_t{sizeof(Block)} && !holdsMark(p)) p += sizeof(Block);
  while (!isMark(*p)) ++p;
  return p;
}

// The start of the next value in a structure that needs more than passing, or the structure's end.
const char* nextInStruct(const char* p, const char* readable_end) {
  for (;; ++p) {
    p = nextMark(p, readable_end);
    if (*p != ']' && *p != '(') return p;
  }
}

// The same in an array, where a mark opens a value only at the start of an element.
const char* nextInArray(const char* element, const char* readable_end) {
  for (const char* p = element;; ++p) {
    p = nextMark(p, readable_end);
    if (*p == ']' || *p == '\0' || p == element || p[-1] == ' ') return p;
  }
}

const char* skipPast(const char* p, char last) {
  while (*p != '\0' && *p++ != last) continue;
  return stp_ascii_skip_blanks(p);
}

const char* skipCounts(const char* p) {
  while (*p == '(') p = skipPast(p, ')');
  return p;
}

bool opensLevel(char c) { return c == '{' || c == '['; }

// The characters that end a bare word.
constexpr auto kEndsWord = [] {
  std::array<bool, 256> ends{};
  for (const char c : {'\0', ' ', ']', '}'}) ends[static_cast<uint8_t>(c)] = true;
  return ends;
}();

// Passes a string or a bare word.
const char* skipFlatValue(const char* p) {
  if (*p == '"') {
    p = stp_ascii_find_closing_quote(p + 1);
    return *p == '\0' ? p : p + 1;
  }
  if (*p != '\0') ++p;
  while (!kEndsWord[static_cast<uint8_t>(*p)]) ++p;
  return p;
}

// Passes the structure or array that opens at `p`. The peer chooses the depth, so this must not recurse.
const char* skipNestedValue(const char* p, const char* readable_end) {
  std::string closers;
  do {
    if (!closers.empty() && *p == closers.back()) {
      closers.pop_back();
      ++p;
    } else if (p = skipCounts(p); opensLevel(*p)) {
      closers.push_back(*p++ == '{' ? '}' : ']');
    } else {
      p = skipFlatValue(p);
    }
    if (closers.empty()) break;
    p = closers.back() == '}' ? nextInStruct(p, readable_end) : nextInArray(p, readable_end);
  } while (*p != '\0');
  return p;
}

}  // namespace

char* stp_ascii_skip_past_colon(const char* text) { return const_cast<char*>(skipPast(text, ':')); }

char* stp_ascii_find_closing_quote(const char* text) {
  for (; *text != '\0' && *text != '"'; ++text) {
    if (text[0] == '\\' && text[1] != '\0') ++text;
  }
  return const_cast<char*>(text);
}

char* stp_ascii_skip_value(const char* text, const char* readable_end) {
  const char* p = skipCounts(text);
  p = opensLevel(*p) ? skipNestedValue(p, readable_end ? readable_end : text) : skipFlatValue(p);
  return stp_ascii_skip_blanks(p);
}
