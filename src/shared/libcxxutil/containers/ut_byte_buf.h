#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "shared/core/allocation.h"

// Converts a word between wire and host order, which are the same.
constexpr uint32_t ut_host_int32(uint32_t word) { return word; }
static_assert(std::endian::native == std::endian::little);

// A growing buffer with a read position and a write position; the data ends at the write position. 16-bit values are
// aligned to 2 bytes and wider ones to 4, by skipping bytes; new storage is zero-filled.
//
// The data may come from a peer. No read leaves it or allocates for more than it holds: a read that runs short gives
// zeros or null and moves to the end. Pointers into the buffer last until it grows.
class UTByteBuf {
 public:
  UTByteBuf() = default;
  explicit UTByteBuf(int capacity);
  // Starts with a copy of `n` bytes as its data.
  UTByteBuf(const void* bytes, int n);
  UTByteBuf(const UTByteBuf&) = delete;
  UTByteBuf& operator=(const UTByteBuf&) = delete;

  // Set: 64-bit values have their low word first, and arrays start with a byte that holds their element size.
  // Clear: the high word comes first, and arrays have no such byte.
  bool lowWordFirst = false;

  // The storage; null while there is none.
  char* data() { return begin_.get(); }
  const char* data() const { return begin_.get(); }
  int capacity() const { return capacity_; }
  int readPos() const { return read_; }
  int writePos() const { return write_; }
  int remaining() const { return read_ < write_ ? write_ - read_ : 0; }
  // All of the data, and the part of it not read yet.
  std::string_view view() const { return {data(), static_cast<size_t>(write_)}; }
  std::string_view unread() const { return view().substr(write_ - remaining()); }

  // Doubles the storage and adds at least `n` bytes; returns the write position.
  char* grow(int n);

  // Each of these three returns the previous position.
  // An offset outside the storage means the end of the data.
  int seekRead(int offset) { return std::exchange(read_, offset < 0 || offset > capacity_ ? write_ : offset); }
  // Grows to reach the offset.
  int seekWrite(int offset);
  // Moves the read position either way, within the data.
  int skip(int n);

  // Moves the read position to `n` bytes before the end of the data.
  void seekReadFromEnd(int n);
  // Makes the data end `n` bytes after the read position, or with the storage.
  void limit(int n);
  // Discards what has been read, by moving the rest to the start.
  void compact();

  // Direct writing: `reserve` returns the write position with room for `n` bytes after it, and `commit` takes the end
  // of what was written there.
  [[nodiscard]] char* reserve(int64_t n) {
    if (n > capacity_ - write_) growBy(n);
    return data() + write_;
  }
  void commit(const char* end) { write_ = static_cast<int>(end - data()); }

  void putByte(uint8_t value) { putAligned(value); }
  void putInt16(uint16_t value) { putAligned(value); }
  void putInt32(uint32_t value) { putAligned(value); }
  void putInt64(uint64_t value);
  void putFloat(float value) { putInt32(std::bit_cast<uint32_t>(value)); }
  void putDouble(double value) { putInt64(std::bit_cast<uint64_t>(value)); }
  // The bytes alone, without length or NUL. They may lie in this buffer, as may those of strings and arrays.
  void putRaw(std::string_view bytes);
  void putRaw(const char* s) { putRaw(std::string_view(s ? s : "")); }
  // A length word, then the text and its NUL; null is the length 0.
  void putString(const char* s);
  // Elements of 1, 2, 4 or 8 bytes; those of any other size are written as zeros.
  void putArray(const void* elements, int count, int size);
  // The count as a word, then the array.
  void putCountedArray(const void* elements, int count, int size);

  // The same at `*offset`, which moves on in place of the write position and is returned.
  int putInt32At(int* offset, uint32_t value);
  int putInt64At(int* offset, uint64_t value);
  int putArrayAt(int* offset, const void* elements, int count, int size);

  // A value cut short to one or two bytes reads as a value of that width.
  uint8_t getByte() { return peekByteAt(&read_); }
  uint16_t getInt16() { return peekInt16At(&read_); }
  uint32_t getInt32() { return peekInt32At(&read_); }
  uint64_t getInt64() { return peekInt64At(&read_); }
  float getFloat() { return peekFloatAt(&read_); }
  double getDouble() { return peekDoubleAt(&read_); }
  // A terminated copy, which the caller frees; null for a null string or a length that the data does not bear out.
  [[nodiscard]] char* getString() { return peekStringAt(&read_); }
  // The same in place; null also when the string has no NUL.
  const char* getStringRef() { return peekStringRefAt(&read_); }
  // Fills `count` elements of `size` bytes, converted from the stored size; those that the data lacks become zero.
  void getArray(void* dst, int count, int size) { peekArrayAt(&read_, dst, count, size); }
  // A new array, which the caller frees, of the `*count` elements that are really there; null when there are none.
  [[nodiscard]] void* getCountedArray(int* count, int size) { return peekCountedArrayAt(&read_, count, size); }

  // The same at `*offset`, which moves on in place of the read position.
  uint8_t peekByteAt(int* offset) const;
  uint16_t peekInt16At(int* offset) const;
  uint32_t peekInt32At(int* offset) const;
  uint64_t peekInt64At(int* offset) const;
  float peekFloatAt(int* offset) const { return std::bit_cast<float>(peekInt32At(offset)); }
  double peekDoubleAt(int* offset) const { return std::bit_cast<double>(peekInt64At(offset)); }
  [[nodiscard]] char* peekStringAt(int* offset) const;
  const char* peekStringRefAt(int* offset) const;
  void peekArrayAt(int* offset, void* dst, int count, int size) const;
  [[nodiscard]] void* peekCountedArrayAt(int* offset, int* count, int size) const;

  // The text up to the next LF or NUL, which the caller frees; null when there is no whole line. With
  // `allow_unterminated`, any rest counts as a line.
  [[nodiscard]] char* getLine(bool allow_unterminated);

  // Each of these three returns the length of the data.
  // Appends text and turns its CR LF pairs into LF.
  int appendText(const void* text, int n);
  // Turns CR LF into LF from `offset` on, also where the previous call ended between the two.
  int crlfToLf(int offset);
  // Puts a CR before every LF from `offset` on.
  int lfToCrlf(int offset);

 private:
  struct StoredArray;

  template <typename T>
  void putAligned(T value) {
    constexpr int kSize = sizeof(T);
    char* at = reserve(2 * kSize - 1) + (-write_ & (kSize - 1));
    std::memcpy(at, &value, kSize);
    commit(at + kSize);
  }

  void growBy(int64_t n);
  Owned<char> copyIfOwn(const void** source, int64_t n) const;
  template <typename T>
  T takeValue(int* offset) const;
  std::string_view take(int* offset, int alignment, int64_t n) const;
  std::string_view takeString(int* offset) const;
  StoredArray takeArray(int* offset, int count, int size) const;

  // Both positions lie in [0, capacity_].
  Owned<char> begin_;
  int capacity_ = 0;
  int read_ = 0;
  int write_ = 0;
  // The data ends in a CR that `crlfToLf` takes back if an LF follows.
  bool cr_pending_ = false;
};
