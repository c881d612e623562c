// The input is a row of reader operations, one a byte, then a newline, then a whole packet for them to read.

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "shared/core/allocation.h"
#include "shared/stp_transport/messages/binary_body.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

class Reader {
 public:
  explicit Reader(std::string_view packet)
      : length_(static_cast<int>(packet.size())),
        message_(packet.data(), STPHeader::kLength, length_ - STPHeader::kLength) {}

  // The low four bits choose the operation, the next two the id, and the last two the size of array elements.
  void perform(uint8_t operation) {
    // Operation 0x97, for example, is choice 7 (an array), id 1 and elements of 4 bytes, since
    // 0x97 >> 6 is 2.
    const int id = operation >> 4 & 3;
    const int element_size = 1 << (operation >> 6);
    STPReceivedMessage* m = &message_;
    switch (operation & 0xF) {
      case 1: stp_bmsg_get_u8(m, id); break;
      case 2: stp_bmsg_get_u16(m, id); break;
      case 3: stp_bmsg_get_u32(m, id); break;
      case 4: stp_bmsg_get_u64(m, id); break;
      case 5: checkString(OwnedString(stp_bmsg_get_string(m, id)).get()); break;
      case 6: checkString(stp_bmsg_get_string_ref(m, id)); break;
      case 7: readArray(id, element_size); break;
      case 8: stp_bmsg_get_array_into(m, id, std::vector<char>(3 * element_size).data(), 3, element_size); break;
      case 9: stp_bmsg_get_group_begin(m, &saved_.emplace_back(), id); break;
      case 11: leave(); break;
      // Values 0, 10 and 12 to 15 land here and seek to ids from -1 to 2, so a negative id is
      // tried too.
      default: stp_bmsg_seek(m, id - 1);
    }
    // After every operation the read position must lie between the header's end and the window's
    // end, and the window within the packet, whatever the packet claims.
    require(m->in_order_offset >= STPHeader::kLength && m->in_order_offset <= m->window_end);
    require(m->window_end <= length_ && m->storage.writePos() <= length_);
  }

 private:
  void leave() {
    // Groups close in the reverse order of opening; a close with none open does nothing.
    if (saved_.empty()) return;
    stp_bmsg_get_group_end(&message_, &saved_.back());
    saved_.pop_back();
  }

  void checkString(const char* text) const { require(!text || std::ssize(std::string_view(text)) < length_); }

  void readArray(int id, int element_size) {
    int count = 0;
    const Owned<void> elements(stp_bmsg_get_array(&message_, id, &count, element_size));
    require(count >= 0 && count < length_);
    // Writing to every byte lets the sanitizer catch a block smaller than the count promises. The
    // size_t factor keeps the product from being computed in int.
    if (count > 0) std::memset(elements.get(), 0, size_t{1} * count * element_size);
  }

  int length_ = 0;
  STPReceivedMessage message_;
  std::vector<uint64_t> saved_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  // The newline is counted in size - newline, so what passes holds at least a full header, perhaps
  // with an empty body.
  if (newline == std::string_view::npos || size - newline <= STPHeader::kLength) return 0;

  Reader reader(input.substr(newline + 1));
  for (const char operation : input.substr(0, newline)) reader.perform(operation);
  return 0;
}
