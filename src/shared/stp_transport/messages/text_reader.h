#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shared/core/scope_guard.h"
#include "shared/stp_transport/messages/stp_message.h"
#include "shared/stp_transport/messages/text_scan.h"

// Readers of text bodies. Take the message name first, then the fields by name, best in the order in which they were
// written: a field that was read in order is not found again. What is absent or malformed reads as 0, null or "", and
// nothing outside the packet is ever read. Pointers into the body last as long as the message.
//
// The `get` forms look a field up on the current level; the `parse` and `elem` forms read at the cursor.

// Moves the cursor to the value of a field and returns it; null when absent.
char* stp_ascii_find_field(STPReceivedMessage* message, const char* name);

// Decimal or "0x" hexadecimal, with an optional sign; what does not fit wraps.
uint32_t stp_ascii_get_u32(STPReceivedMessage* message, const char* name);
uint64_t stp_ascii_get_u64(STPReceivedMessage* message, const char* name);
uint32_t stp_ascii_parse_u32(STPReceivedMessage* message);
uint64_t stp_ascii_parse_u64(STPReceivedMessage* message);

// What stp_ascii_parse_u32 reads for each value, cut to its width, many times faster. Returns how many numbers were
// really there; the values after them are 0.
[[nodiscard]] int stp_ascii_parse_elems(STPReceivedMessage* message, std::span<uint8_t> values);
[[nodiscard]] int stp_ascii_parse_elems(STPReceivedMessage* message, std::span<uint16_t> values);
[[nodiscard]] int stp_ascii_parse_elems(STPReceivedMessage* message, std::span<uint32_t> values);

// An unescaped copy that the caller frees; null when the value is absent, `null` or no string.
[[nodiscard]] char* stp_ascii_get_string(STPReceivedMessage* message, const char* name);
[[nodiscard]] char* stp_ascii_parse_string(STPReceivedMessage* message);

// A bare word in place: `*length` characters, with no NUL after them. Peeking leaves the cursor where it is, so the
// word can be taken again, while lookups start behind it.
const char* stp_ascii_get_word(STPReceivedMessage* message, const char* name, int* length);
const char* stp_ascii_get_word_next(STPReceivedMessage* message, int* length);
const char* stp_ascii_peek_word(STPReceivedMessage* message, int* length);

// The same as views.
std::string_view stp_ascii_get_word(STPReceivedMessage* message, const char* name);
std::string_view stp_ascii_get_word_next(STPReceivedMessage* message);

// The `*length` characters between two quotes, in place and not unescaped.
const char* stp_ascii_get_raw_string(STPReceivedMessage* message, const char* name, int* length);
const char* stp_ascii_parse_raw_string(STPReceivedMessage* message, int* length);

// Enter and leave a structure; `saved` carries the outer position from the one call to the other. An absent structure
// reads like an empty one.
void stp_ascii_get_struct_begin(STPReceivedMessage* message, char** saved, const char* name);
void stp_ascii_get_elem_struct_begin(STPReceivedMessage* message, char** saved);
void stp_ascii_get_struct_end(STPReceivedMessage* message, char** saved);

// Enters a structure at the cursor for good; does nothing when there is none.
void stp_ascii_enter_struct_here(STPReceivedMessage* message);

// The same for an array. The result is the announced count, but never negative and never more than the rest of the
// packet could hold, so it is safe to allocate and to loop by. The array may still hold fewer elements.
int stp_ascii_get_array_begin(STPReceivedMessage* message, char** saved, const char* name);
int stp_ascii_get_elem_array_begin(STPReceivedMessage* message, char** saved);
void stp_ascii_get_array_end(STPReceivedMessage* message, char** saved);

char* stp_ascii_get_cursor(const STPReceivedMessage* message);
char* stp_ascii_get_body(const STPReceivedMessage* message);

// Whether the cursor has reached the end of the current array, structure or body.
bool stp_ascii_at_level_end(const STPReceivedMessage* message);

// Calls `read(index)`, which reads one element at the cursor, for each element that an array both announces and holds.
template <typename Read>
void stp_ascii_for_each_elem(STPReceivedMessage* message, const char* name, Read read) {
  char* saved = nullptr;
  const int count = stp_ascii_get_array_begin(message, &saved, name);
  for (int index = 0; index < count && !stp_ascii_at_level_end(message); ++index) read(index);
  stp_ascii_get_array_end(message, &saved);
}

// The same for an array of structures: calls `read()` inside each. Meanwhile the text ends with that element, so that a
// malformed one cannot send its lookups through all that follow.
template <typename Read>
void stp_ascii_for_each_struct(STPReceivedMessage* message, const char* name, Read read) {
  stp_ascii_for_each_elem(message, name, [&](int /*index*/) {
    char* const end = stp_ascii_skip_value(stp_ascii_skip_blanks(stp_ascii_get_cursor(message)), message->bodyEnd());
    const ScopedValue fence(*end, '\0');
    char* saved = nullptr;
    stp_ascii_get_elem_struct_begin(message, &saved);
    read();
    message->storage.seekRead(static_cast<int>(end - message->storage.data()));
    message->next_field = saved;
  });
}

// Walk the current level: each moves the cursor to the next value and returns it, or null at the end. A field's `*name`
// runs up to its colon.
char* stp_ascii_next_field(STPReceivedMessage* message, char** name);
char* stp_ascii_next_value(STPReceivedMessage* message);
