// The input is a row of reader operations, one a byte, then a newline, then the body that they read.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shared/core/allocation.h"
#include "shared/stp_transport/messages/text_reader.h"

namespace {

// Unlike assert, this also works in a build with NDEBUG.
void require(bool condition) {
  if (!condition) std::abort();
}

class Reader {
 public:
  // The body is placed behind STPHeader::kLength zero bytes, which stand where a header would be.
  // The body's length is passed separately.
  explicit Reader(std::string_view body)
      : message_((std::string(STPHeader::kLength, '\0') += body).data(), STPHeader::kLength,
                 static_cast<int>(body.size())) {}

  // The low five bits choose the operation, and the high three the field's name.
  void perform(uint8_t operation) {
    // Three bits give an index from 0 to 7, so it stays within the eight names. For example 0x25
    // is operation 5 with name 1, which gets the word "count". The byte 0x0A does not arrive here,
    // as a newline ends the row, so operation 10 comes only with a name that is not empty.
    static constexpr const char* kNames[] = {"", "count", "a", "data", "b", "str", "id", "name"};
    const char* name = kNames[operation >> 5];
    STPReceivedMessage* m = &message_;
    char* field = nullptr;
    switch (operation & 0x1F) {
      case 1: stp_ascii_get_u64(m, name); break;
      case 2: stp_ascii_parse_u32(m); break;
      case 3: gen_free(stp_ascii_get_string(m, name)); break;
      case 4: gen_free(stp_ascii_parse_string(m)); break;
      case 5: checkText(stp_ascii_get_word(m, name, &length_)); break;
      case 6: checkText(stp_ascii_get_word_next(m, &length_)); break;
      case 7: checkText(stp_ascii_peek_word(m, &length_)); break;
      case 8: checkText(stp_ascii_get_raw_string(m, name, &length_)); break;
      case 9: checkText(stp_ascii_parse_raw_string(m, &length_)); break;
      case 10: stp_ascii_get_struct_begin(m, &saved_.emplace_back(), name); break;
      case 11: stp_ascii_get_elem_struct_begin(m, &saved_.emplace_back()); break;
      case 12: leave(stp_ascii_get_struct_end); break;
      case 13: checkCount(stp_ascii_get_array_begin(m, &saved_.emplace_back(), name)); break;
      case 14: checkCount(stp_ascii_get_elem_array_begin(m, &saved_.emplace_back())); break;
      case 15: leave(stp_ascii_get_array_end); break;
      case 16: stp_ascii_enter_struct_here(m); break;
      case 17: stp_ascii_next_field(m, &field); break;
      case 18: stp_ascii_next_value(m); break;
      case 19: compareWholeArrayWithSingleNumbers(); break;
      default: compareBothWaysOfSkipping();
    }
    // Whatever the operation did, both positions must still lie in the body; its end is allowed.
    for (const char* position : {stp_ascii_get_cursor(m), m->next_field}) {
      require(position >= m->bodyStart() && position <= m->bodyEnd());
    }
  }

 private:
  // Ends the innermost struct or array with the position that its beginning saved, and does
  // nothing if none is open. Both kinds share one stack, so a row may end a struct as an array or
  // the reverse.
  void leave(void (*end)(STPReceivedMessage*, char**)) {
    if (saved_.empty()) return;
    end(&message_, &saved_.back());
    saved_.pop_back();
  }

  // The length that the reader reported must cover readable bytes with no NUL among them.
  void checkText(const char* text) const { require(std::find(text, text + length_, '\0') == text + length_); }

  // A body of 10 bytes may announce 5 elements at most. The count is kept to size the buffer in
  // compareWholeArrayWithSingleNumbers.
  void checkCount(int count) {
    require(count >= 0 && count <= message_.header.body_length / 2);
    count_ = count;
  }

  // A second reader starts at the same cursor, so that reading the array as a whole does not move
  // it. Only as many values are compared as the array reader says it stored.
  void compareWholeArrayWithSingleNumbers() {
    STPReceivedMessage rest(stp_ascii_get_cursor(&message_));
    std::vector<uint32_t> values(count_);
    values.resize(stp_ascii_parse_elems(&message_, values));
    for (const uint32_t value : values) require(value == stp_ascii_parse_u32(&rest));
  }

  // Skipping a value must end at the same place with and without a known end of the body.
  void compareBothWaysOfSkipping() const {
    const char* value = stp_ascii_get_cursor(&message_);
    require(stp_ascii_skip_value(value) == stp_ascii_skip_value(value, message_.bodyEnd()));
  }

  STPReceivedMessage message_;
  std::vector<char*> saved_;
  int length_ = 0;
  int count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;

  Reader reader(input.substr(newline + 1));
  // The conversion to uint8_t matters where char is signed: it keeps the high three bits an index
  // from 0 to 7.
  for (const char operation : input.substr(0, newline)) reader.perform(operation);
  return 0;
}
