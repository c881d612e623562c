#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The host's own reading of STP packets and text bodies. It shares no code with the library, and unlike the library it
// throws on anything that is not exactly right.
namespace sim {

using Bytes = std::vector<uint8_t>;

struct Packet {
  enum Type : int32_t { kReply = -1, kControl = 12, kText = 14 };
  enum Flags : int32_t { kWantsReply = 0x1, kNoReply = 0x2, kExclusive = 0x40 };

  std::string encode() const;

  // Takes the first packet off `stream`; no value until all of it is there.
  static std::optional<Packet> take(std::string& stream);

  int32_t sender = 0;
  int32_t receiver = 0;
  int32_t sequence = 0;
  int32_t reply_to = 0;
  int32_t type = kText;
  int32_t id = -1;
  int32_t flags = 0;
  int32_t chain = 0;
  int32_t depth = 0;
  std::string body;
};

// Writes a text body.
class Body {
 public:
  Body& word(std::string_view word);
  Body& word(std::string_view name, std::string_view word);
  Body& u32(std::string_view name, uint32_t value);
  Body& u64(std::string_view name, uint64_t value);
  Body& string(std::string_view name, const std::optional<std::string>& text);
  Body& address(std::string_view name, uint64_t value);
  Body& structure(std::string_view name, const Body& fields);
  Body& structures(std::string_view name, const std::vector<Body>& elements);
  Body& append(const Body& fields) { return raw(fields.text_); }

  // The record {count, data}.
  template <typename Numbers>
  Body& counted(std::string_view name, const Numbers& numbers) {
    return countedWords(name, {numbers.begin(), numbers.end()});
  }

  const std::string& text() const { return text_; }

 private:
  Body& raw(std::string_view text);
  Body& countedWords(std::string_view name, const std::vector<uint32_t>& numbers);

  std::string text_;
};

// A text body, or one value in it, as a tree.
struct Fields {
  static Fields parse(std::string_view body);

  bool has(std::string_view field) const;
  const Fields& operator[](std::string_view field) const;

  uint64_t number(std::string_view field) const;
  uint64_t address(std::string_view field) const { return (*this)[field].numbers.at(0); }
  std::optional<std::string> string(std::string_view field) const;

  template <typename Number>
  std::vector<Number> counted(std::string_view field) const {
    const std::vector<uint64_t>& data = countedNumbers(field);
    return {data.begin(), data.end()};
  }

  std::string name;
  std::string text;  // of a word or a string
  bool quoted = false;
  std::vector<Fields> items;      // of a structure or an array,
  std::vector<uint64_t> numbers;  // apart from the numbers that have no name

 private:
  const std::vector<uint64_t>& countedNumbers(std::string_view field) const;
};

}  // namespace sim
