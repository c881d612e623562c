#pragma once

#include <cstdint>

#include "shared/stp_transport/messages/stp_message.h"

// Binary bodies: a row of fields, each on a 4-byte boundary. A field is a tag word (id << 8 | code), a length word
// unless the code gives the size, and the value.
struct STPTagCode {
  enum : int32_t {
    kBits = 8,
    kSizeMask = 0x0F,  // 0: a length word follows the tag
    kKindMask = 0xF0,

    kString = 0x10,
    kU8 = 0x21,
    kU16 = 0x22,
    kU32 = 0x24,
    kU64 = 0x28,
    kFloat = 0x34,
    kDouble = 0x38,
    kArray = 0x40,
    kGroup = 0x50,
  };
};

// The id that matches no field, as a tag map has it for a name that the peer lacks.
inline constexpr int kNoTag = -1;

// Writers. Each appends to the message and cannot fail; `id` is the writer's own tag number.

void stp_bmsg_put_u8(STPMessage* message, int id, uint8_t value);
void stp_bmsg_put_u16(STPMessage* message, int id, uint16_t value);
void stp_bmsg_put_u32(STPMessage* message, int id, uint32_t value);
void stp_bmsg_put_u64(STPMessage* message, int id, uint64_t value);
void stp_bmsg_put_float(STPMessage* message, int id, float value);
void stp_bmsg_put_double(STPMessage* message, int id, double value);

// `text` may be null.
void stp_bmsg_put_string(STPMessage* message, int id, const char* text);

// Open and close a region of nested fields; `saved` goes from the one call to the other. The `elem` forms have id 0.
void stp_bmsg_put_group_begin(STPMessage* message, int* saved, int id);
void stp_bmsg_put_elem_group_begin(STPMessage* message, int* saved);
void stp_bmsg_put_group_end(STPMessage* message, int* saved);
void stp_bmsg_put_array_begin(STPMessage* message, int* saved, int id);
void stp_bmsg_put_elem_array_begin(STPMessage* message, int* saved);
void stp_bmsg_put_array_end(STPMessage* message, int* saved);

// A group of raw elements, without and with their count in front.
void stp_bmsg_put_array(STPMessage* message, int id, const void* elements, int count, int element_size);
void stp_bmsg_put_counted_array(STPMessage* message, int id, const void* elements, int count, int element_size);

// Readers. `id` is the peer's tag number. Fields may be read in any order, fastest in the written one; fields of one
// id are found one after the other. What is absent or malformed reads as 0, null or an empty region.

// Bounds the storage's readable data to the value of a field of the current region. Returns its tag word, or 0.
int findTag(STPReceivedMessage* message, int id);
void stp_bmsg_seek(STPReceivedMessage* message, int id);

uint8_t stp_bmsg_get_u8(STPReceivedMessage* message, int id);
uint16_t stp_bmsg_get_u16(STPReceivedMessage* message, int id);
uint32_t stp_bmsg_get_u32(STPReceivedMessage* message, int id);
uint64_t stp_bmsg_get_u64(STPReceivedMessage* message, int id);
float stp_bmsg_get_float(STPReceivedMessage* message, int id);
double stp_bmsg_get_double(STPReceivedMessage* message, int id);

// A copy that the caller frees, and the text in place.
[[nodiscard]] char* stp_bmsg_get_string(STPReceivedMessage* message, int id);
const char* stp_bmsg_get_string_ref(STPReceivedMessage* message, int id);

// Reads what stp_bmsg_put_array wrote; elements that the packet lacks are 0.
void stp_bmsg_get_array_into(STPReceivedMessage* message, int id, void* elements, int count, int element_size);

// Reads what stp_bmsg_put_counted_array wrote; the caller frees it. `*count` never exceeds what the field holds.
[[nodiscard]] void* stp_bmsg_get_array(STPReceivedMessage* message, int id, int* count, int element_size);

// Enter and leave a region; `saved` carries the outer one from the one call to the other.
void stp_bmsg_get_group_begin(STPReceivedMessage* message, uint64_t* saved, int id);
void stp_bmsg_get_elem_group_begin(STPReceivedMessage* message, uint64_t* saved);
void stp_bmsg_get_group_end(STPReceivedMessage* message, uint64_t* saved);
void stp_bmsg_get_array_begin(STPReceivedMessage* message, uint64_t* saved, int id);
void stp_bmsg_get_elem_array_begin(STPReceivedMessage* message, uint64_t* saved);
void stp_bmsg_get_array_end(STPReceivedMessage* message, uint64_t* saved);
