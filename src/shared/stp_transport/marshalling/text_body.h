#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "shared/stp_transport/endpoint/stp_spec_class.h"
#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"

// The inside of a record's structure. A type without these members overloads the two functions.
template <typename Record>
void writeRecord(STPMessage* message, const Record& record) {
  record.write(message);
}

template <typename Record>
void readRecord(STPReceivedMessage* message, Record* record) {
  record->read(message);
}

// The `Body` of call.h and dispatch.h for interfaces whose messages are text. Integers of up to 32 bits, and bools, all
// travel as 32-bit numbers, and a record as a structure. A field that is absent reads as 0, null or empty.
struct TextBody {
  using Key = const char*;

  // A request that is ready for its fields.
  static std::unique_ptr<STPMessage> newRequest(STPSpecClass* endpoint, const STPMessageTableEntry& row, int flags);

  template <typename T>
  static void put(STPMessage* message, Key name, const T& value) {
    if constexpr (std::same_as<T, uint64_t>) {
      stp_ascii_put_u64(message, name, value);
    } else if constexpr (std::integral<T>) {
      stp_ascii_put_u32(message, name, value);
    } else if constexpr (std::is_pointer_v<T>) {
      stp_ascii_put_string(message, name, value);
    } else {
      stp_ascii_put_struct_begin(message, name);
      writeRecord(message, value);
      stp_ascii_put_struct_end(message);
    }
  }

  // The caller frees a string.
  template <typename T>
  static void get(STPReceivedMessage* message, Key name, T* value) {
    if constexpr (std::same_as<T, uint64_t>) {
      *value = stp_ascii_get_u64(message, name);
    } else if constexpr (std::integral<T>) {
      *value = static_cast<T>(stp_ascii_get_u32(message, name));
    } else if constexpr (std::is_pointer_v<T>) {
      *value = stp_ascii_get_string(message, name);
    } else {
      char* outer = nullptr;
      stp_ascii_get_struct_begin(message, &outer, name);
      readRecord(message, value);
      stp_ascii_get_struct_end(message, &outer);
    }
  }

  // The same for a body that needs to know whose peer wrote the message.
  template <typename T>
  static void get(const STPSpecClass* /*endpoint*/, STPReceivedMessage* message, Key name, T* value) {
    get(message, name, value);
  }
};
