#include <algorithm>
#include <bit>
#include <optional>

#include "shared/core/messages.h"
#include "shared/stp_transport/messages/binary_body.h"
#include "shared/switches/gen_switch.h"

// Marks each field that has been found, so that a repeated id leads to its next field even when read out of order.
GEN_SWITCH(FixOutOfOrderSTPTagFinding, true);

namespace {

constexpr int kWord = sizeof(int32_t);

struct Field {
  int tag_offset = 0;
  int32_t tag = 0;
  int value_offset = 0;
  int32_t size = 0;  // as announced: it may be negative, or reach beyond the region

  int id() const { return tag >> STPTagCode::kBits; }
  bool isString() const { return (tag & STPTagCode::kKindMask) == STPTagCode::kString; }
  int end(int region_end) const { return value_offset + std::clamp(size, 0, region_end - value_offset); }
};

struct Region {
  int32_t in_order_offset = 0;
  int32_t window_end = 0;
};

std::optional<int32_t> readWholeWord(UTByteBuf& storage) {
  storage.skip(-storage.readPos() & (kWord - 1));
  if (storage.remaining() < kWord) return std::nullopt;
  return static_cast<int32_t>(storage.getInt32());
}

// Reads the head of the next field; none at the end of the data.
std::optional<Field> readField(UTByteBuf& storage) {
  const int32_t tag = readWholeWord(storage).value_or(0);
  if (tag == 0) return std::nullopt;

  const int tag_offset = storage.readPos() - kWord;
  const int32_t fixed_size = tag & STPTagCode::kSizeMask;
  const std::optional<int32_t> size = fixed_size != 0 ? fixed_size : readWholeWord(storage);
  if (!size) return std::nullopt;
  return Field{tag_offset, tag, storage.readPos(), *size};
}

// Makes the value of `field` all that the storage has to read.
void selectValue(STPReceivedMessage* message, const Field& field) {
  UTByteBuf& storage = message->storage;
  if (gen_switch_get(&FixOutOfOrderSTPTagFinding)) {
    int offset = field.tag_offset;
    storage.putInt32At(&offset, field.tag | static_cast<uint32_t>(kNoTag) << STPTagCode::kBits);
  }
  if (field.isString()) {
    storage.seekRead(field.value_offset - kWord);  // the length word is part of a counted string
  } else if (field.size <= 0) {
    gen_warning("findTag: Length is %d\n", field.size);
  }
  storage.seekWrite(field.end(message->window_end));
}

UTByteBuf& valueOf(STPReceivedMessage* message, int id) {
  findTag(message, id);
  return message->storage;
}

// Passes what is left of the value last found, so that the next search is in order.
void finishValue(UTByteBuf& storage) { storage.seekRead(storage.writePos()); }

}  // namespace

int findTag(STPReceivedMessage* message, int id) {
  UTByteBuf& storage = message->storage;
  bool in_order = storage.seekRead(message->in_order_offset) == message->in_order_offset;
  storage.seekWrite(message->window_end);

  for (; id != kNoTag; in_order = false) {
    const std::optional<Field> field = readField(storage);
    if (!field) break;
    if (field->id() == id) {
      selectValue(message, *field);
      if (in_order) message->in_order_offset = storage.writePos();
      return field->tag;
    }
    if (field->size < 0) break;  // nobody can tell where the next field starts
    storage.seekRead(field->end(message->window_end));
  }
  storage.limit(0);
  return 0;
}

void stp_bmsg_seek(STPReceivedMessage* message, int id) { findTag(message, id); }

uint8_t stp_bmsg_get_u8(STPReceivedMessage* message, int id) { return valueOf(message, id).getByte(); }
uint16_t stp_bmsg_get_u16(STPReceivedMessage* message, int id) { return valueOf(message, id).getInt16(); }
uint32_t stp_bmsg_get_u32(STPReceivedMessage* message, int id) { return valueOf(message, id).getInt32(); }
uint64_t stp_bmsg_get_u64(STPReceivedMessage* message, int id) { return valueOf(message, id).getInt64(); }
float stp_bmsg_get_float(STPReceivedMessage* message, int id) { return valueOf(message, id).getFloat(); }
double stp_bmsg_get_double(STPReceivedMessage* message, int id) { return valueOf(message, id).getDouble(); }
char* stp_bmsg_get_string(STPReceivedMessage* message, int id) { return valueOf(message, id).getString(); }
const char* stp_bmsg_get_string_ref(STPReceivedMessage* message, int id) { return valueOf(message, id).getStringRef(); }

void stp_bmsg_get_array_into(STPReceivedMessage* message, int id, void* elements, int count, int element_size) {
  valueOf(message, id).getArray(elements, count, element_size);
  finishValue(message->storage);
}

void* stp_bmsg_get_array(STPReceivedMessage* message, int id, int* count, int element_size) {
  void* elements = valueOf(message, id).getCountedArray(count, element_size);
  finishValue(message->storage);
  return elements;
}

void stp_bmsg_get_group_begin(STPReceivedMessage* message, uint64_t* saved, int id) {
  const UTByteBuf& value = valueOf(message, id);
  *saved = std::bit_cast<uint64_t>(Region{message->in_order_offset, message->window_end});
  message->in_order_offset = value.readPos();
  message->window_end = value.writePos();
}

void stp_bmsg_get_elem_group_begin(STPReceivedMessage* message, uint64_t* saved) {
  stp_bmsg_get_group_begin(message, saved, 0);
}

void stp_bmsg_get_group_end(STPReceivedMessage* message, uint64_t* saved) {
  const auto outer = std::bit_cast<Region>(*saved);
  message->storage.seekRead(message->window_end);
  message->in_order_offset = outer.in_order_offset;
  message->window_end = outer.window_end;
}

void stp_bmsg_get_array_begin(STPReceivedMessage* message, uint64_t* saved, int id) {
  stp_bmsg_get_group_begin(message, saved, id);
}

void stp_bmsg_get_elem_array_begin(STPReceivedMessage* message, uint64_t* saved) {
  stp_bmsg_get_group_begin(message, saved, 0);
}

void stp_bmsg_get_array_end(STPReceivedMessage* message, uint64_t* saved) { stp_bmsg_get_group_end(message, saved); }
