#pragma once

#include <concepts>
#include <cstdint>

#include "shared/stp_transport/messages/stp_log.h"

// A message is a list of fields, each with a `kDirection`, a `key` and a `value`. The key is the field's name, or
// something that converts to it. The value is an integer, a bool, a C string or a record.

// An input travels with the request, an output with the reply.
enum class Direction { kInput, kOutput };

template <typename Key, typename T>
struct InputField {
  static constexpr Direction kDirection = Direction::kInput;
  Key key;
  const T& value;
};

template <typename Key, typename T>
struct OutputField {
  static constexpr Direction kDirection = Direction::kOutput;
  Key key;
  T& value;
};

// The fields of a sender. They only refer to its arguments.
template <typename Key, typename T>
InputField<Key, T> in(Key key, const T& value) {
  return {key, value};
}

template <typename Key, typename T>
OutputField<Key, T> out(Key key, T* value) {
  return {key, *value};
}

// Calls action(key, value) for the fields that travel in one direction, in their order.
template <Direction kDirection, typename Action, typename... Fields>
void forEachField(Action action, Fields&... fields) {
  [[maybe_unused]] const auto visit = [&]<typename Field>(Field& field) {
    if constexpr (Field::kDirection == kDirection) action(field.key, field.value);
  };
  (visit(fields), ...);
}

// What becomes of an output before its call is sent. A type that needs something else overloads this.
template <typename T>
void resetOutput(T* value) {
  *value = T{};
}

// A value on a trace line: numbers in hexadecimal, a string in quotes (null as ""), a record as it prints itself.
void printValue(STPLog* log, const char* text);

template <std::integral T>
void printValue(STPLog* log, T number) {
  if constexpr (sizeof(T) > sizeof(uint32_t)) {
    log->appendHex64(number, false);
  } else {
    log->appendHex32(number, false);
  }
}

template <typename Record>
auto printValue(STPLog* log, const Record& record) -> decltype(record.print(log)) {
  record.print(log);
}

// Appends "name:value".
template <typename T>
void printField(STPLog* log, const char* name, const T& value) {
  log->append(name);
  log->append(":");
  printValue(log, value);
}

// The same after `before`.
template <typename T>
void printField(STPLog* log, const char* before, const char* name, const T& value) {
  log->append(before);
  printField(log, name, value);
}
