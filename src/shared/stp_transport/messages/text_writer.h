#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "shared/stp_transport/messages/stp_message.h"
#include "shared/text/ascii.h"

// Writers of text bodies. Each appends to the message and cannot fail. A body is a row of `name:value ` items:
//
//   detect bi:0x000000005 str:"a\"b" einfo:{ id:0x0 str:null  } data:(0x2 )[ 0x1 0x2  ]
//
// The `elem` forms write a value without a name, as arrays hold them.

// A bare word and a blank: the message name, or an array element. Null is the empty word.
void stp_ascii_put_word(STPMessage* message, const char* word);

void stp_ascii_put_elem_u32(STPMessage* message, uint32_t value);
void stp_ascii_put_elem_u64(STPMessage* message, uint64_t value);

// What stp_ascii_put_elem_u32 writes for each value, many times faster. Flash contents go this way.
void stp_ascii_put_elems(STPMessage* message, std::span<const uint8_t> values);
void stp_ascii_put_elems(STPMessage* message, std::span<const uint16_t> values);
void stp_ascii_put_elems(STPMessage* message, std::span<const uint32_t> values);

// Text in quotes, with newlines, quotes and backslashes escaped; `null` for a null text.
void stp_ascii_put_quoted(STPMessage* message, const char* text);

// Text in quotes with nothing escaped, so it must hold no quote. Null is the empty text.
void stp_ascii_put_elem_raw_string(STPMessage* message, const char* text);

void stp_ascii_put_elem_struct_begin(STPMessage* message);
void stp_ascii_put_struct_end(STPMessage* message);

// A negative `count` is not announced.
void stp_ascii_put_elem_array_begin(STPMessage* message, int count);
void stp_ascii_put_array_end(STPMessage* message);

// Text or bytes as they stand, with no blank after them; nothing when they start with a NUL.
void stp_ascii_put_raw(STPMessage* message, const char* text);
void stp_ascii_put_bytes(STPMessage* message, const void* bytes, int count);

// The body written so far, as a C string that lasts until the next write.
char* stp_ascii_body(STPMessage* message);

// A named field is its name, a colon and the element form of its value. The names are mostly literals: written here,
// inline, their lengths are known where they are written, and copying them takes a few moves.

namespace stp_ascii_detail {
inline void putWithLast(STPMessage* message, std::string_view text, char last) {
  char* out = message->storage.reserve(std::ssize(text) + 1);
  out = std::copy(text.begin(), text.end(), out);
  *out++ = last;
  message->storage.commit(out);
}

inline void putLabel(STPMessage* message, const char* name) { putWithLast(message, viewOf(name), ':'); }
}  // namespace stp_ascii_detail

// A field whose value is a bare word.
inline void stp_ascii_put_name(STPMessage* message, const char* name, const char* word) {
  stp_ascii_detail::putLabel(message, name);
  stp_ascii_put_word(message, word);
}

inline void stp_ascii_put_u32(STPMessage* message, const char* name, uint32_t value) {
  stp_ascii_detail::putLabel(message, name);
  stp_ascii_put_elem_u32(message, value);
}

inline void stp_ascii_put_u64(STPMessage* message, const char* name, uint64_t value) {
  stp_ascii_detail::putLabel(message, name);
  stp_ascii_put_elem_u64(message, value);
}

inline void stp_ascii_put_string(STPMessage* message, const char* name, const char* text) {
  stp_ascii_detail::putLabel(message, name);
  stp_ascii_put_quoted(message, text);
}

inline void stp_ascii_put_raw_string(STPMessage* message, const char* name, const char* text) {
  stp_ascii_detail::putLabel(message, name);
  stp_ascii_put_elem_raw_string(message, text);
}

inline void stp_ascii_put_struct_begin(STPMessage* message, const char* name) {
  stp_ascii_detail::putLabel(message, name);
  stp_ascii_put_elem_struct_begin(message);
}

inline void stp_ascii_put_array_begin(STPMessage* message, const char* name, int count) {
  stp_ascii_detail::putLabel(message, name);
  stp_ascii_put_elem_array_begin(message, count);
}
