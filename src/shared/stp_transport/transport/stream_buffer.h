#pragma once

#include <cstdint>

// The bytes of one direction of a connection that are on their way: data[start, start + length). The fields are public
// because a direct peer reads, and empties, a write buffer through their addresses.
class STPStreamBuffer {
 public:
  explicit STPStreamBuffer(int initial_size);
  ~STPStreamBuffer();
  STPStreamBuffer(const STPStreamBuffer&) = delete;
  STPStreamBuffer& operator=(const STPStreamBuffer&) = delete;

  char* begin() const { return data + start; }
  char* end() const { return begin() + length; }
  int room() const { return capacity - start - length; }
  int initialSize() const { return initial_size_; }

  // Moves the bytes to the front of a new array of `new_capacity` bytes, or of as many as an int can count.
  void reallocate(int64_t new_capacity);

  // Appends `count` bytes, after moving to an array of `grown_capacity` when they do not fit. False, with nothing
  // appended, when an int could not count the result.
  [[nodiscard]] bool append(const char* bytes, int count, int64_t grown_capacity);

  // Drops bytes from the front. They stay readable until the buffer is changed again.
  void consume(int count) {
    start += count;
    length -= count;
  }

  // For an empty buffer: starts at the front again, and gives back the memory that a burst has left behind.
  void rewind();

  // Drops all bytes and returns to the initial size.
  void reset();

  int start = 0;
  int length = 0;
  int capacity = 0;
  char* data = nullptr;

 private:
  int initial_size_ = 0;
};
