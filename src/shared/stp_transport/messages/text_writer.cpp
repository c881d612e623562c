#include "shared/stp_transport/messages/text_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "shared/text/ascii.h"
#include "shared/text/hex_text.h"

namespace {

constexpr int kDigitsPerWord = 8;

// The longest text of a number of type T, with its "0x" and its blank.
template <typename T>
constexpr int kLongestNumber = 2 * sizeof(T) + 3;

// Writes "0x", at least `min_digits` digits and a blank, and returns the position after them. It may write zeros into
// the seven bytes after them.
char* formatNumber(char* out, uint64_t value, int min_digits) {
  const int digits = std::max(min_digits, (static_cast<int>(std::bit_width(value)) + 3) / 4);
  *out++ = '0';
  *out++ = 'x';
  out = gen_put_hex_digits_in_words(out, value, digits);
  *out = ' ';
  return out + 1;
}

// The text of each byte value. It is padded with zeros, so a whole entry can be copied at once and the storage behind
// the write position stays zero.
using ByteText = std::array<char, 8>;
constexpr auto kByteTexts = [] {
  std::array<ByteText, 256> texts{};
  for (size_t value = 0; value < texts.size(); ++value) {
    char* out = texts[value].data();
    *out++ = '0';
    *out++ = 'x';
    *gen_put_hex_digits(out, value, value < 0x10 ? 1 : 2) = ' ';
  }
  return texts;
}();

void put(STPMessage* message, std::string_view text) {
  char* out = message->storage.reserve(std::ssize(text));
  message->storage.commit(std::copy(text.begin(), text.end(), out));
}

template <typename T>
void putNumbers(STPMessage* message, std::span<const T> values, int min_digits) {
  // The last number may write a word's zeros behind its blank.
  char* out = message->storage.reserve(std::ssize(values) * kLongestNumber<T> + int64_t{sizeof(uint64_t)});
  for (const T value : values) out = formatNumber(out, value, min_digits);
  message->storage.commit(out);
}

}  // namespace

void stp_ascii_put_word(STPMessage* message, const char* word) {
  stp_ascii_detail::putWithLast(message, viewOf(word), ' ');
}

void stp_ascii_put_elem_u32(STPMessage* message, uint32_t value) { putNumbers<uint32_t>(message, {&value, 1}, 1); }

// The high word has at least one digit, and the low word all of its eight.
void stp_ascii_put_elem_u64(STPMessage* message, uint64_t value) {
  putNumbers<uint64_t>(message, {&value, 1}, 1 + kDigitsPerWord);
}

void stp_ascii_put_elems(STPMessage* message, std::span<const uint8_t> values) {
  char* out = message->storage.reserve(std::ssize(values) * kLongestNumber<uint8_t> + int64_t{sizeof(ByteText)});
  for (const uint8_t value : values) {
    std::memcpy(out, kByteTexts[value].data(), sizeof(ByteText));
    out += kLongestNumber<uint8_t> - (value < 0x10);
  }
  message->storage.commit(out);
}

void stp_ascii_put_elems(STPMessage* message, std::span<const uint16_t> values) { putNumbers(message, values, 1); }
void stp_ascii_put_elems(STPMessage* message, std::span<const uint32_t> values) { putNumbers(message, values, 1); }

void stp_ascii_put_quoted(STPMessage* message, const char* text) {
  if (!text) return put(message, "null ");

  put(message, "\"");
  for (;; ++text) {
    const size_t plain = std::strcspn(text, "\n\"\\");
    put(message, {text, plain});
    text += plain;
    if (*text == '\0') break;
    const char escape[] = {'\\', *text == '\n' ? 'n' : *text};
    put(message, {escape, sizeof escape});
  }
  put(message, "\" ");
}

void stp_ascii_put_elem_raw_string(STPMessage* message, const char* text) {
  put(message, "\"");
  put(message, viewOf(text));
  put(message, "\" ");
}

void stp_ascii_put_elem_struct_begin(STPMessage* message) { put(message, "{ "); }
void stp_ascii_put_struct_end(STPMessage* message) { put(message, " } "); }

void stp_ascii_put_elem_array_begin(STPMessage* message, int count) {
  if (count >= 0) {
    put(message, "(");
    stp_ascii_put_elem_u32(message, count);
    put(message, ")");
  }
  put(message, "[ ");
}

void stp_ascii_put_array_end(STPMessage* message) { put(message, " ] "); }

void stp_ascii_put_raw(STPMessage* message, const char* text) { message->storage.putRaw(text); }

void stp_ascii_put_bytes(STPMessage* message, const void* bytes, int count) {
  const char* text = static_cast<const char*>(bytes);
  if (count > 0 && text && *text != '\0') message->storage.putRaw({text, static_cast<size_t>(count)});
}

char* stp_ascii_body(STPMessage* message) {
  *message->storage.reserve(1) = '\0';
  return message->storage.data() + message->header.header_length;
}
