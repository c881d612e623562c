#include "shared/stp_transport/messages/text_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "shared/core/allocation.h"
#include "shared/core/messages.h"
#include "shared/text/ascii.h"
#include "shared/text/duplicate.h"
#include "shared/text/numbers.h"

namespace {

// The position

char* cursorOf(const STPReceivedMessage* message) {
  return message->bodyStart() + (message->storage.readPos() - message->header.header_length);
}

char* itemAtCursor(const STPReceivedMessage* message) { return stp_ascii_skip_blanks(cursorOf(message)); }

void moveCursor(STPReceivedMessage* message, const char* position) {
  message->storage.seekRead(static_cast<int>(position - message->storage.data()));
}

// Moves both the cursor and the start of lookups.
void moveReader(STPReceivedMessage* message, char* position) {
  moveCursor(message, position);
  message->next_field = position;
}

bool endsLevel(char c) { return c == ']' || c == '}' || c == '\0'; }

char* skipValue(const STPReceivedMessage* message, const char* value) {
  return stp_ascii_skip_value(value, message->bodyEnd());
}

// Passes all up to the next colon, and the value behind that, but never the end of the level.
char* skipField(const STPReceivedMessage* message, char* p) {
  while (*p != ':' && !endsLevel(*p)) ++p;
  return *p == ':' ? skipValue(message, stp_ascii_skip_blanks(p + 1)) : p;
}

// The value of the field at `p` when it has this name, else null.
char* valueIfNamed(char* p, const char* name) {
  for (; *name != '\0'; ++p, ++name) {
    if (*p != *name) return nullptr;
  }
  return *p == ':' ? stp_ascii_skip_blanks(p + 1) : nullptr;
}

// Numbers

constexpr uint8_t kNoDigit = 0xFF;
constexpr auto kDigitValues = [] {
  std::array<uint8_t, 256> values{};
  for (size_t c = 0; c < values.size(); ++c) values[c] = static_cast<uint8_t>(digitValue(static_cast<char>(c), 16));
  return values;
}();

uint8_t digitAt(const char* p) { return kDigitValues[static_cast<uint8_t>(*p)]; }

struct Number {
  uint64_t value = 0;
  const char* end = nullptr;
  bool has_digits = false;
};

Number scanNumber(const char* p) {
  p = stp_ascii_skip_blanks(p);
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  const bool hexadecimal = p[0] == '0' && p[1] == 'x';
  if (hexadecimal) p += 2;

  const unsigned base = hexadecimal ? 16 : 10;
  const char* const digits = p;
  uint64_t value = 0;
  for (unsigned digit; (digit = digitAt(p)) < base; ++p) value = value * base + digit;
  return {negative ? 0 - value : value, p, p != digits};
}

template <typename T>
int parseNumbers(STPReceivedMessage* message, std::span<T> values) {
  constexpr std::string_view kLead = " 0x";
  constexpr ptrdiff_t kByteLength = kLead.size() + 2;

  const char* p = cursorOf(message);
  const char* const end = message->bodyEnd();
  auto value = values.begin();
  for (; value != values.end(); ++value) {
    // Nearly all of flash contents has the form " 0xHH".
    if (end - p >= kByteLength && std::memcmp(p, kLead.data(), kLead.size()) == 0) {
      const unsigned high = digitAt(p + 3);
      const unsigned low = digitAt(p + 4);
      if ((high | low) != kNoDigit && digitAt(p + kByteLength) == kNoDigit) {
        *value = static_cast<T>(high << 4 | low);
        p += kByteLength;
        continue;
      }
    }
    const Number number = scanNumber(p);
    if (!number.has_digits) break;
    *value = static_cast<T>(number.value);
    p = number.end;
  }
  std::fill(value, values.end(), T{0});
  moveCursor(message, p);
  return static_cast<int>(value - values.begin());
}

// Texts

// A text that breaks off in the middle of an escape stays as it is.
char* newUnescaped(std::string_view escaped) {
  OwnedString text(gen_alloc<char>(escaped.size() + 1));
  char* out = text.get();
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      *out++ = escaped[i];
    } else if (++i < escaped.size()) {
      *out++ = escaped[i] == 'n' ? '\n' : escaped[i];
    } else {
      return newCString(escaped);
    }
  }
  return text.release();
}

const char* noText(int* length) {
  *length = 0;
  return "";
}

// Structures and arrays

// Enters the level that `opener` opens at `value`. Without one, the reader moves to where it finds nothing.
void enterLevel(STPReceivedMessage* message, char* value, char opener) {
  moveReader(message, value && *value == opener ? value + 1 : message->bodyEnd());
}

void leaveLevel(STPReceivedMessage* message, char* closer, char* saved) {
  moveCursor(message, *closer == '\0' ? message->bodyEnd() : closer + 1);
  message->next_field = saved;
}

int enterArray(STPReceivedMessage* message, char* value) {
  int count = 0;
  if (value && *value == '(') {
    const auto announced = static_cast<int32_t>(gen_strtoul(value + 1, &value, 0));
    value = stp_ascii_skip_blanks(value);
    if (*value != '\0') value = stp_ascii_skip_blanks(value + 1);
    // No element is shorter than two characters, with what parts it from the next.
    count = std::clamp(announced, 0, static_cast<int32_t>((message->bodyEnd() - value) / 2));
  } else if (value && *value == '[' && *stp_ascii_skip_blanks(value + 1) != ']') {
    gen_warning("unspecified stp ascii array size");
  }
  enterLevel(message, value, '[');
  return count;
}

// The item at which lookups start, with the cursor on it; null at the end of the level.
char* nextItem(STPReceivedMessage* message) {
  char* item = stp_ascii_skip_blanks(message->next_field);
  moveCursor(message, item);
  return endsLevel(*item) ? nullptr : item;
}

}  // namespace

char* stp_ascii_find_field(STPReceivedMessage* message, const char* name) {
  char* p = stp_ascii_skip_blanks(message->next_field);
  bool in_order = p == itemAtCursor(message);
  if (!in_order) moveCursor(message, p);

  for (; !endsLevel(*p); p = skipField(message, p), in_order = false) {
    if (char* value = valueIfNamed(p, name)) {
      moveCursor(message, value);
      if (in_order) message->next_field = skipValue(message, value);
      return value;
    }
  }
  return nullptr;
}

uint32_t stp_ascii_get_u32(STPReceivedMessage* message, const char* name) {
  return static_cast<uint32_t>(stp_ascii_get_u64(message, name));
}

uint64_t stp_ascii_get_u64(STPReceivedMessage* message, const char* name) {
  return stp_ascii_find_field(message, name) ? stp_ascii_parse_u64(message) : 0;
}

uint32_t stp_ascii_parse_u32(STPReceivedMessage* message) {
  return static_cast<uint32_t>(stp_ascii_parse_u64(message));
}

uint64_t stp_ascii_parse_u64(STPReceivedMessage* message) {
  const Number number = scanNumber(cursorOf(message));
  moveCursor(message, number.end);
  return number.value;
}

int stp_ascii_parse_elems(STPReceivedMessage* message, std::span<uint8_t> values) {
  return parseNumbers(message, values);
}

int stp_ascii_parse_elems(STPReceivedMessage* message, std::span<uint16_t> values) {
  return parseNumbers(message, values);
}

int stp_ascii_parse_elems(STPReceivedMessage* message, std::span<uint32_t> values) {
  return parseNumbers(message, values);
}

char* stp_ascii_get_string(STPReceivedMessage* message, const char* name) {
  return stp_ascii_find_field(message, name) ? stp_ascii_parse_string(message) : nullptr;
}

char* stp_ascii_parse_string(STPReceivedMessage* message) {
  constexpr std::string_view kNull = "null ";
  const char* p = itemAtCursor(message);
  if (*p != '"') {
    if (viewOf(p, kNull.size()) == kNull) moveCursor(message, p + kNull.size());
    return nullptr;
  }
  const char* end = stp_ascii_find_closing_quote(p + 1);
  moveCursor(message, *end == '\0' ? end : end + 1);
  return newUnescaped({p + 1, end});
}

const char* stp_ascii_get_word(STPReceivedMessage* message, const char* name, int* length) {
  return stp_ascii_find_field(message, name) ? stp_ascii_get_word_next(message, length) : noText(length);
}

const char* stp_ascii_get_word_next(STPReceivedMessage* message, int* length) {
  const char* word = stp_ascii_peek_word(message, length);
  moveCursor(message, message->next_field);
  return word;
}

const char* stp_ascii_peek_word(STPReceivedMessage* message, int* length) {
  const char* word = itemAtCursor(message);
  const char* end = word;
  while (*end != ' ' && *end != '\0') ++end;
  *length = static_cast<int>(end - word);
  message->next_field = stp_ascii_skip_blanks(end);
  return word;
}

std::string_view stp_ascii_get_word(STPReceivedMessage* message, const char* name) {
  return stp_ascii_find_field(message, name) ? stp_ascii_get_word_next(message) : "";
}

std::string_view stp_ascii_get_word_next(STPReceivedMessage* message) {
  int length = 0;
  const char* word = stp_ascii_get_word_next(message, &length);
  return {word, static_cast<size_t>(length)};
}

const char* stp_ascii_get_raw_string(STPReceivedMessage* message, const char* name, int* length) {
  return stp_ascii_find_field(message, name) ? stp_ascii_parse_raw_string(message, length) : noText(length);
}

const char* stp_ascii_parse_raw_string(STPReceivedMessage* message, int* length) {
  char* text = itemAtCursor(message);
  if (*text++ != '"') return noText(length);

  *length = static_cast<int>(std::strcspn(text, "\""));
  char* end = text + *length;
  moveReader(message, *end == '\0' ? end : stp_ascii_skip_blanks(end + 1));
  return text;
}

void stp_ascii_get_struct_begin(STPReceivedMessage* message, char** saved, const char* name) {
  char* value = stp_ascii_find_field(message, name);
  *saved = message->next_field;
  enterLevel(message, value, '{');
}

void stp_ascii_get_elem_struct_begin(STPReceivedMessage* message, char** saved) {
  *saved = message->next_field;
  enterLevel(message, itemAtCursor(message), '{');
}

void stp_ascii_get_struct_end(STPReceivedMessage* message, char** saved) {
  char* p = itemAtCursor(message);
  while (*p != '}' && *p != '\0') p = *p == ']' ? p + 1 : skipField(message, p);
  leaveLevel(message, p, *saved);
}

void stp_ascii_enter_struct_here(STPReceivedMessage* message) {
  char* p = itemAtCursor(message);
  if (*p == '{') moveReader(message, p + 1);
}

int stp_ascii_get_array_begin(STPReceivedMessage* message, char** saved, const char* name) {
  char* value = stp_ascii_find_field(message, name);
  *saved = message->next_field;
  return enterArray(message, value);
}

int stp_ascii_get_elem_array_begin(STPReceivedMessage* message, char** saved) {
  *saved = message->next_field;
  return enterArray(message, itemAtCursor(message));
}

void stp_ascii_get_array_end(STPReceivedMessage* message, char** saved) {
  char* p = itemAtCursor(message);
  while (*p != ']' && *p != '\0') p = skipValue(message, p);
  leaveLevel(message, p, *saved);
}

bool stp_ascii_at_level_end(const STPReceivedMessage* message) { return endsLevel(*itemAtCursor(message)); }

char* stp_ascii_next_field(STPReceivedMessage* message, char** name) {
  *name = nextItem(message);
  if (!*name) return nullptr;

  char* value = stp_ascii_skip_past_colon(*name);
  moveCursor(message, value);
  message->next_field = skipValue(message, value);
  return value;
}

char* stp_ascii_next_value(STPReceivedMessage* message) {
  char* value = nextItem(message);
  if (value) message->next_field = skipValue(message, value);
  return value;
}

char* stp_ascii_get_cursor(const STPReceivedMessage* message) { return cursorOf(message); }
char* stp_ascii_get_body(const STPReceivedMessage* message) { return message->bodyStart(); }
