#include "shared/stp_transport/messages/binary_body.h"

namespace {

// Writes the tag word and returns the storage, for the value.
UTByteBuf& putTag(STPMessage* message, int id, int32_t code) {
  message->storage.putInt32(static_cast<uint32_t>(id) << STPTagCode::kBits | code);
  return message->storage;
}

// Returns the offset of the region's content.
int openRegion(STPMessage* message, int id, int32_t code) {
  putTag(message, id, code).putInt32(0);
  return message->storage.writePos();
}

void closeRegion(STPMessage* message, int content) {
  int length_word = content - int{sizeof(int32_t)};
  message->storage.putInt32At(&length_word, message->storage.writePos() - content);
}

}  // namespace

void stp_bmsg_put_u8(STPMessage* message, int id, uint8_t value) {
  putTag(message, id, STPTagCode::kU8).putByte(value);
}

void stp_bmsg_put_u16(STPMessage* message, int id, uint16_t value) {
  putTag(message, id, STPTagCode::kU16).putInt16(value);
}

void stp_bmsg_put_u32(STPMessage* message, int id, uint32_t value) {
  putTag(message, id, STPTagCode::kU32).putInt32(value);
}

void stp_bmsg_put_u64(STPMessage* message, int id, uint64_t value) {
  putTag(message, id, STPTagCode::kU64).putInt64(value);
}

void stp_bmsg_put_float(STPMessage* message, int id, float value) {
  putTag(message, id, STPTagCode::kFloat).putFloat(value);
}

void stp_bmsg_put_double(STPMessage* message, int id, double value) {
  putTag(message, id, STPTagCode::kDouble).putDouble(value);
}

void stp_bmsg_put_string(STPMessage* message, int id, const char* text) {
  putTag(message, id, STPTagCode::kString).putString(text);
}

void stp_bmsg_put_group_begin(STPMessage* message, int* saved, int id) {
  *saved = openRegion(message, id, STPTagCode::kGroup);
}

void stp_bmsg_put_elem_group_begin(STPMessage* message, int* saved) { stp_bmsg_put_group_begin(message, saved, 0); }
void stp_bmsg_put_group_end(STPMessage* message, int* saved) { closeRegion(message, *saved); }

void stp_bmsg_put_array_begin(STPMessage* message, int* saved, int id) {
  *saved = openRegion(message, id, STPTagCode::kArray);
}

void stp_bmsg_put_elem_array_begin(STPMessage* message, int* saved) { stp_bmsg_put_array_begin(message, saved, 0); }
void stp_bmsg_put_array_end(STPMessage* message, int* saved) { closeRegion(message, *saved); }

void stp_bmsg_put_array(STPMessage* message, int id, const void* elements, int count, int element_size) {
  const int content = openRegion(message, id, STPTagCode::kGroup);
  message->storage.putArray(elements, count, element_size);
  closeRegion(message, content);
}

void stp_bmsg_put_counted_array(STPMessage* message, int id, const void* elements, int count, int element_size) {
  const int content = openRegion(message, id, STPTagCode::kGroup);
  message->storage.putCountedArray(elements, count, element_size);
  closeRegion(message, content);
}
