/*
 * Converts packets to and from bytes, and text bodies to and from trees. Outgoing text is built up
 * in a `Body` and framed by `encode`; incoming bytes are cut into packets by `take`, whose bodies
 * go through `Fields::parse` to a recursive-descent `Parser`. Named numbers stay text until
 * `Fields::number` converts them, so a malformed one is noticed only when it is read. Failed
 * checks throw through `require`.
 */
#include "host/codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace sim {
namespace {

using Header = std::array<int32_t, 11>;
constexpr int32_t kHeaderBytes = sizeof(Header);

// At most 60 characters of `detail` reach the message, since a caller may pass the whole unread
// rest of a body.
void require(bool condition, std::string_view problem, std::string_view detail = "") {
  if (!condition) throw std::runtime_error(std::string("protocol: ").append(problem).append(detail.substr(0, 60)));
}

// Eight characters hold any 32-bit value. `min` keeps the padding from wrapping below zero when
// the value is longer than `digits`: 0x2A with 8 digits gives "0000002a", 0x123 with 1 gives
// "123".
std::string hex(uint32_t value, size_t digits = 1) {
  char text[8];
  const auto length = static_cast<size_t>(std::to_chars(text, std::end(text), value, 16).ptr - text);
  return std::string(digits - std::min(digits, length), '0').append(text, length);
}

// The low half is padded so that its leading zeros survive: 0xBA00000001 becomes "0xba00000001"
// and a blank.
std::string hex64(uint64_t value) { return "0x" + hex(value >> 32) + hex(static_cast<uint32_t>(value), 8) + " "; }

// `from_chars` does not take the "0x" itself, hence the two skipped characters. A lone "0x",
// trailing characters and values beyond 64 bits throw.
uint64_t parseNumber(std::string_view text) {
  require(text.starts_with("0x"), "not a number: ", text);
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
  require(error == std::errc() && end == text.data() + text.size(), "not a number: ", text);
  return value;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : rest_(text) {}

  // A zero `closer` means the top level, which ends with the text; otherwise the closing bracket
  // is consumed here. Bare numbers and other items land in separate lists, so their order relative
  // to each other is lost.
  void parseItems(Fields& parent, char closer) {
    for (skipBlanks(); closer ? !accept(closer) : !rest_.empty(); skipBlanks()) {
      require(!rest_.empty(), "a bracket is not closed");
      if (rest_.starts_with("0x")) {
        parent.numbers.push_back(parseNumber(until(" ")));
        continue;
      }
      // The reference stays good during the recursion, which adds only to the lists inside `item`.
      Fields& item = parent.items.emplace_back();
      // Whichever delimiter comes first decides: "id:0x5 " has a name, while "detect " and "{ a:b
      // } " have none.
      const size_t colon = rest_.find_first_of(": {[(\"");
      if (colon != std::string_view::npos && rest_[colon] == ':') {
        item.name = until(":");
        accept(':');
      }
      parseValue(item);
    }
  }

 private:
  void parseValue(Fields& value) {
    if (accept('{')) {
      parseItems(value, '}');
    } else if (accept('(')) {
      // An array reads "(0x2 )[ ... ]", with a blank between the count and its bracket.
      const uint64_t count = parseNumber(until(" "));
      require(accept(' ') && accept(')') && accept('['), "not an array: ", rest_);
      parseItems(value, ']');
      require(count == value.items.size() + value.numbers.size(), "wrong count of ", value.name);
    } else if (accept('"')) {
      parseString(value);
    } else {
      value.text = until(" ");
    }
  }

  // The opening quote is already consumed. A backslash followed by n gives a newline; before any
  // other character it is dropped and that character is kept, even a quote.
  void parseString(Fields& value) {
    value.quoted = true;
    while (!accept('"')) {
      const bool escaped = accept('\\');
      require(!rest_.empty(), "a string is not closed");
      value.text += escaped && rest_.front() == 'n' ? '\n' : rest_.front();
      rest_.remove_prefix(1);
    }
  }

  // Leaves `stop` itself unread, and takes all the rest when `stop` does not occur.
  std::string_view until(std::string_view stop) {
    const std::string_view taken = rest_.substr(0, rest_.find(stop));
    rest_.remove_prefix(taken.size());
    return taken;
  }

  bool accept(char c) {
    if (!rest_.starts_with(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  void skipBlanks() {
    while (accept(' ')) continue;
  }

  std::string_view rest_;
};

}  // namespace

std::string Packet::encode() const {
  // Rounds up to whole words and adds a closing zero word: 5 bytes of text give 8 + 4 = 12, so 7
  // zeros follow the text.
  const auto body_bytes = static_cast<int32_t>((body.size() + 3) / 4 * 4 + 4);
  const Header header = {kHeaderBytes, body_bytes, sender, receiver, sequence, reply_to, type, id, flags, chain, depth};
  std::string bytes(reinterpret_cast<const char*>(header.data()), kHeaderBytes);
  return bytes.append(body).append(body_bytes - body.size(), '\0');
}

std::optional<Packet> Packet::take(std::string& stream) {
  Header words;
  if (stream.size() < sizeof words) return std::nullopt;
  std::memcpy(words.data(), stream.data(), sizeof words);
  // Checked before the body is complete, so that a bad length throws at once instead of waiting
  // for bytes that may never come.
  require(words[0] == kHeaderBytes && words[1] >= 4 && words[1] % 4 == 0, "wrong lengths in a header");
  const size_t bytes = sizeof words + words[1];
  if (stream.size() < bytes) return std::nullopt;
  require(stream.compare(bytes - 4, 4, std::string(4, '\0')) == 0, "no closing zero word");

  Packet packet{words[2], words[3], words[4], words[5], words[6], words[7], words[8], words[9], words[10], {}};
  // Copies up to the first zero byte, which drops the padding. The closing word checked above
  // keeps this inside the packet.
  packet.body = stream.c_str() + kHeaderBytes;
  stream.erase(0, bytes);
  return packet;
}

Body& Body::raw(std::string_view text) {
  text_ += text;
  return *this;
}

Body& Body::word(std::string_view word) { return raw(word).raw(" "); }
Body& Body::word(std::string_view name, std::string_view word) { return raw(name).raw(":").word(word); }
Body& Body::u32(std::string_view name, uint32_t value) { return word(name, "0x" + hex(value)); }
Body& Body::u64(std::string_view name, uint64_t value) { return raw(name).raw(":").raw(hex64(value)); }
Body& Body::address(std::string_view name, uint64_t value) { return structure(name, Body().raw(hex64(value))); }
Body& Body::structure(std::string_view name, const Body& fields) {
  return raw(name).raw(":{ ").append(fields).raw(" } ");
}

// No value is written as a bare null, which the quotes tell apart from a string with that text.
Body& Body::string(std::string_view name, const std::optional<std::string>& text) {
  if (!text) return word(name, "null");
  raw(name).raw(":\"");
  for (const char c : *text) {
    if (c == '"' || c == '\\' || c == '\n') text_ += '\\';
    text_ += c == '\n' ? 'n' : c;
  }
  return raw("\" ");
}

Body& Body::structures(std::string_view name, const std::vector<Body>& elements) {
  raw(name).raw(":(0x").raw(hex(elements.size())).raw(" )[ ");
  for (const Body& element : elements) raw("{ ").append(element).raw(" } ");
  return raw(" ] ");
}

// The length appears twice, as the field "count" and in front of the array; `countedNumbers` and
// `Parser` check one each.
Body& Body::countedWords(std::string_view name, const std::vector<uint32_t>& numbers) {
  raw(name).raw(":{ ").u32("count", numbers.size()).raw("data:(0x").raw(hex(numbers.size())).raw(" )[ ");
  for (const uint32_t number : numbers) raw("0x").word(hex(number));
  return raw(" ]  } ");
}

Fields Fields::parse(std::string_view body) {
  Fields fields;
  Parser(body).parseItems(fields, '\0');
  return fields;
}

bool Fields::has(std::string_view field) const { return std::ranges::count(items, field, &Fields::name) > 0; }

const Fields& Fields::operator[](std::string_view field) const {
  const auto found = std::ranges::find(items, field, &Fields::name);
  require(found != items.end(), "no field ", field);
  return *found;
}

uint64_t Fields::number(std::string_view field) const { return parseNumber((*this)[field].text); }

// Only a bare null gives no value; any other unquoted text throws.
std::optional<std::string> Fields::string(std::string_view field) const {
  const Fields& value = (*this)[field];
  if (value.quoted) return value.text;
  require(value.text == "null", "not a string: ", field);
  return std::nullopt;
}

const std::vector<uint64_t>& Fields::countedNumbers(std::string_view field) const {
  const Fields& record = (*this)[field];
  require(record.number("count") == record["data"].numbers.size(), "wrong count of ", field);
  return record["data"].numbers;
}

}  // namespace sim
