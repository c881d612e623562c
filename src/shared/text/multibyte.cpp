/*
 * Finds characters in multibyte text under the current C locale, and reverses or measures such
 * text. The lookups of a position, offset, index or length go through gen_mb_locate, which picks a
 * starting byte and lets walk step through characters. characterLength and findCharacter ask the
 * caller's lead-byte test first and the locale after it. The cached longest_character only answers
 * gen_mb_cur_max; the searches read MB_CUR_MAX afresh.
 */
#include "shared/text/multibyte.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>

#include "shared/core/allocation.h"
#include "shared/core/fatal.h"
#include "shared/text/ascii.h"

namespace {

constexpr int kUnknownLocaleMax = 8;
int longest_character = kUnknownLocaleMax;

// Read at each call, since the locale may change behind `gen_setlocale`'s back.
int longestCharacter() { return static_cast<int>(MB_CUR_MAX); }

struct Character {
  int end() const { return offset + length; }

  int offset = 0;
  int index = 0;
  int length = 1;  // the end of the text counts as one byte
};

// Take UTF-8 text of 'a', a two-byte character and 'b', at offsets 0, 1 and 3. For n = 2, kMbAt
// stops at offset 1, the character holding byte 2; kMbNext stops at offset 3, the first one
// starting after it; kMbLast gives offset 0, the last one ending at or before 2.
Character walk(const char* text, int n, GenMbMode mode, bool stop_at_invalid, int start) {
  Character at{.offset = start};
  Character previous = at;
  // `previous` is saved before `at` moves on, and the new `at` gets length 1 again, which stands
  // if it is the terminator.
  for (; text[at.offset]; previous = at, at = {at.end(), at.index + 1}) {
    const int length = gen_mblen(text + at.offset);
    at.length = std::max(length, 1);
    if ((length < 1 && stop_at_invalid) || (mode == kMbNext ? at.offset > n : at.end() > n)) break;
  }
  if (mode != kMbLast || at.end() <= n) return at;
  // Without a character before `at`, a walk begun mid-text has no answer; begun at 0 it returns
  // the first character.
  gen_assertf(at.index > 0 || start == 0, "MB_CUR_MAX=%d too small", longestCharacter());
  return at.index > 0 ? previous : at;
}

// A byte below 128 ends a character. Behind any other, it takes what precedes to tell a first byte from a later one.
int boundaryAtOrBefore(const char* text, int offset) {
  while (offset > 0 && gen_ishighbit(text[offset - 1])) --offset;
  return offset;
}

const char* pointerOf(const char* text, int n, GenMbMode mode) {
  return gen_mb_locate(text, n, mode, false, nullptr, nullptr, nullptr);
}

int offsetOf(const char* text, int n, GenMbMode mode) {
  return text ? static_cast<int>(pointerOf(text, n, mode) - text) : kMbNoText;
}

int indexOf(const char* text, int n, GenMbMode mode) {
  int index = kMbNoText;
  // Asking for the index rules out the shortcut, so this walks from the start of the text. With
  // null text `index` keeps kMbNoText.
  gen_mb_locate(text, n, mode, false, nullptr, &index, nullptr);
  return index;
}

int lengthOf(const char* text, int n, GenMbMode mode) {
  int length = kMbNoText;
  gen_mb_locate(text, n, mode, false, nullptr, nullptr, &length);
  return length;
}

}  // namespace

int gen_mb_cur_max() { return longest_character; }

char* gen_setlocale(int category, const char* locale) {
  char* result = std::setlocale(category, locale);
  // A null `locale` is only a query and leaves the cached value alone.
  if (locale) longest_character = result ? static_cast<int>(MB_CUR_MAX) : kUnknownLocaleMax;
  return result;
}

int gen_mblen(const char* text) {
  if (!text) return -1;
  if (!gen_ishighbit(*text)) return *text ? 1 : 0;
  const int length = std::mblen(text, viewOf(text, 2 * longestCharacter()).size());
  return length >= 0 ? length : 1;
}

size_t characterLength(std::string_view text, size_t at, LeadByteTest is_lead) {
  const size_t rest = text.size() - at;
  const auto byte = static_cast<unsigned char>(text[at]);
  // No code page has a second byte below 0x40: a line end, a quote or a blank after a lead byte stays itself.
  if (rest > 1 && is_lead(byte) && static_cast<unsigned char>(text[at + 1]) >= kLowestSecondByte) return 2;
  if (!gen_ishighbit(byte)) return 1;
  const int length = std::mblen(text.data() + at, std::min<size_t>(rest, 2 * longestCharacter()));
  // Never 0, so that findCharacter advances past invalid bytes.
  return length > 1 ? length : 1;
}

size_t characterLength(const char* p, LeadByteTest is_lead) {
  return characterLength(viewOf(p, std::ptrdiff_t{2} * longestCharacter()), 0, is_lead);
}

size_t findCharacter(std::string_view text, std::string_view characters, size_t from, LeadByteTest is_lead) {
  for (size_t at = from; at < text.size(); at += characterLength(text, at, is_lead)) {
    // Only the first byte of a character is compared, so a second byte of 0x5C is not taken for a
    // backslash. `from` must therefore start a character.
    if (characters.find(text[at]) != characters.npos) return at;
  }
  return text.npos;
}

const char* gen_mb_locate(const char* text, int n, GenMbMode mode, bool stop_at_invalid, int* offset, int* index,
                          int* length) {
  if (!text) return nullptr;
  n = std::max(n, 0);
  // Without an index to count, only the bytes just before n matter.
  const int longest = longestCharacter();
  // The text must have more than n bytes, or n - longest could lie past its end. With longest 4
  // and n 100 the walk starts at 96 or earlier.
  const bool may_skip = !index && longest < n && std::ssize(viewOf(text, std::ptrdiff_t{n} + 1)) > n;
  const int start = may_skip ? boundaryAtOrBefore(text, n - longest) : 0;
  const Character found = walk(text, n, mode, stop_at_invalid, start);
  if (offset) *offset = found.offset;
  if (index) *index = found.index;
  if (length) *length = found.length;
  return text + found.offset;
}

const char* gen_mb_last(const char* text, int n) { return pointerOf(text, n, kMbLast); }
const char* gen_mb_at(const char* text, int n) { return pointerOf(text, n, kMbAt); }
const char* gen_mb_next(const char* text, int n) { return pointerOf(text, n, kMbNext); }
int gen_mb_last_off(const char* text, int n) { return offsetOf(text, n, kMbLast); }
int gen_mb_at_off(const char* text, int n) { return offsetOf(text, n, kMbAt); }
int gen_mb_next_off(const char* text, int n) { return offsetOf(text, n, kMbNext); }
int gen_mb_last_idx(const char* text, int n) { return indexOf(text, n, kMbLast); }
int gen_mb_at_idx(const char* text, int n) { return indexOf(text, n, kMbAt); }
int gen_mb_next_idx(const char* text, int n) { return indexOf(text, n, kMbNext); }
int gen_mb_last_len(const char* text, int n) { return lengthOf(text, n, kMbLast); }
int gen_mb_at_len(const char* text, int n) { return lengthOf(text, n, kMbAt); }
int gen_mb_next_len(const char* text, int n) { return lengthOf(text, n, kMbNext); }

char* gen_mbs_reverse(const char* text) {
  constexpr size_t kInvalid = -1;
  const size_t bytes = viewOf(text).size();
  std::wstring wide(bytes, L'\0');
  const size_t characters = bytes ? std::mbstowcs(wide.data(), text, bytes) : kInvalid;
  // Empty text gives null just like invalid text.
  if (characters == kInvalid) return nullptr;
  // Cuts the unused NULs, which reversing would otherwise bring to the front.
  wide.resize(characters);
  std::ranges::reverse(wide);
  OwnedString reversed(gen_alloc<char>(bytes + 1));
  return std::wcstombs(reversed.get(), wide.c_str(), bytes) == kInvalid ? nullptr : reversed.release();
}

// Counts code units, so a surrogate pair counts as two.
int gen_wcslen16(const char16_t* text) { return text ? static_cast<int>(std::u16string_view(text).size()) : 0; }

char16_t* gen_put_u16(char16_t* place, int value) {
  if (!place) return nullptr;
  *place = static_cast<char16_t>(value);
  return place + 1;
}
