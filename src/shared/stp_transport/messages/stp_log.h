#pragma once

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "shared/core/allocation.h"

class STPSpecClass;

// Builds the trace lines of endpoints: logStart, any appends, logEnd. Each line goes to the host log, under the log
// name of its originator, and then to `writeLine`.
class STPLog {
 public:
  STPLog();
  virtual ~STPLog() = default;

  // A log that is not growable silently cuts a line at 16383 characters.
  void setGrowable(bool growable) { growable_ = growable; }

  // `originator` may be null, and `sending` has no effect. Starting discards an unfinished line, and reports that.
  void logStart(STPSpecClass* originator, bool sending);
  void logEnd(STPSpecClass* originator, bool sending);

  // Null is ignored. A trace line is made of a few dozen pieces, so what fits goes in here, without a call.
  void append(const char* text) {
    if (text) appendBytes(text, std::strlen(text));
  }
  void appendBytes(const void* bytes, size_t count) {
    if (!bytes || length_ + count >= capacity_) return appendWhatFits(bytes, count);
    std::memcpy(line_.get() + length_, bytes, count);
    setLength(length_ + count);
  }

  void printf(const char* format, ...);
  void vprintf(const char* format, va_list arguments);

  // "0x1f", or with `separator` "0x1f, ".
  void appendHex32(uint32_t value, bool separator) { appendHex64(value, separator); }
  void appendHex64(uint64_t value, bool separator);

  // The last `digits` hexadecimal digits of `value`, at most 16, with no prefix: "001f".
  void appendHexDigits(uint64_t value, size_t digits);

  // The local time as "09:05:03.123456". The caller frees it.
  [[nodiscard]] static char* newTimestamp();

 protected:
  // May append a prefix to the line that is starting.
  virtual void beginLine(STPSpecClass* /*originator*/) {}

  // Takes a finished line, which ends in a newline unless it is empty.
  virtual void writeLine(const char* /*line*/) {}

  // Appends the time stamp and ": ".
  void appendTimestamp();

 private:
  static constexpr size_t kInitialCapacity = 0x4000;
  static constexpr size_t kLargestKeptCapacity = 0x10000;

  // The parts of logStart and logEnd that the originator does not change; `category` files the host-log records.
  // The first expects a line that is not empty.
  void discardUnfinishedLine(const char* category);
  void finishLine(const char* category);

  // Grows the line if it may, and returns how many of `count` more characters fit.
  size_t makeRoom(size_t count) {
    if (growable_ && length_ + count >= capacity_) setCapacity(std::bit_ceil(length_ + count + 1));
    return std::min(count, capacity_ - 1 - length_);
  }
  void setCapacity(size_t capacity);
  // Whether nothing more goes in, not even after growing.
  bool isFull() const { return !growable_ && length_ + 1 >= capacity_; }
  void setLength(size_t length) {
    length_ = length;
    line_.get()[length] = '\0';
  }

  // `appendBytes` when the line is full, or about to be.
  void appendWhatFits(const void* bytes, size_t count);

  bool growable_ = false;
  OwnedString line_;
  size_t capacity_ = kInitialCapacity;
  size_t length_ = 0;
};

// Also writes each line to `file`, which may be null.
class STPFileLog : public STPLog {
 public:
  STPFileLog(FILE* file, bool owns_file) : file_(file), owns_file_(owns_file) {}
  ~STPFileLog() override;

 protected:
  void writeLine(const char* line) override;

 private:
  FILE* file_ = nullptr;
  bool owns_file_ = false;
};

// The same, with the local time in front of each line.
class TimestampedSTPFileLog : public STPFileLog {
 public:
  using STPFileLog::STPFileLog;

 protected:
  void beginLine(STPSpecClass* /*originator*/) override { appendTimestamp(); }
};

// Also writes each line to standard error at once, with the local time in front.
class TimestampedSTPStdErrLog : public STPLog {
 protected:
  void beginLine(STPSpecClass* /*originator*/) override { appendTimestamp(); }
  void writeLine(const char* line) override;
};

// Formats the local time as "09:05:03.123456" and `suffix`; the result is that of gen_snprintf.
int stp_format_timestamp(char* buffer, size_t size, const char* suffix);

// The same without a suffix, in a buffer that the next call overwrites.
const char* stp_static_timestamp();
