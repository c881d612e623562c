#include "shared/stp_transport/messages/stp_log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/local_time.h"
#include "shared/core/varargs.h"
#include "shared/format/printf.h"
#include "shared/logging/halyx_log.h"
#include "shared/text/duplicate.h"
#include "shared/text/hex_text.h"

STPLog::STPLog() : line_(gen_alloc<char>(kInitialCapacity)) {}

void STPLog::discardUnfinishedLine(const char* category) {
  for (const char* record_category : {category, "STPLogError"}) {
    halyx_log_string(record_category, "logStart called but still have log data");
  }
  setLength(0);
}

void STPLog::finishLine(const char* category) {
  const bool empty = length_ == 0;
  if (!empty && line_.get()[length_ - 1] == '\n') setLength(length_ - 1);
  halyx_log_string(category, line_.get());

  if (!empty) {
    if (makeRoom(1) == 0) setLength(length_ - 1);
    append("\n");
  }
  writeLine(line_.get());

  if (growable_ && capacity_ > kLargestKeptCapacity) setCapacity(kInitialCapacity);
  setLength(0);
}

void STPLog::appendWhatFits(const void* bytes, size_t count) {
  if (!bytes) return;
  count = makeRoom(count);
  std::memcpy(line_.get() + length_, bytes, count);
  setLength(length_ + count);
}

void STPLog::printf(const char* format, ...) {
  VARIABLE_ARGUMENTS(arguments, format);
  vprintf(format, arguments);
}

void STPLog::vprintf(const char* format, va_list arguments) {
  const auto formatIntoLine = [&] {
    COPY_OF_ARGUMENTS(copy, arguments);
    const int count = gen_vsnprintf(line_.get() + length_, capacity_ - length_, format, copy);
    return static_cast<size_t>(std::max(count, 0));
  };
  const size_t old_capacity = capacity_;
  const size_t count = makeRoom(formatIntoLine());
  if (capacity_ != old_capacity) formatIntoLine();
  setLength(length_ + count);
}

namespace {

constexpr size_t kMostHexDigits = 16;
constexpr size_t kLongestHex = sizeof "0xffffffffffffffff, " - 1;

// Writes "0x", the digits and maybe ", ", and returns the position after them.
char* putHex(char* out, uint64_t value, bool separator) {
  *out++ = '0';
  *out++ = 'x';
  out = gen_put_hex_digits(out, value, std::max<size_t>((std::bit_width(value) + 3) / 4, 1));
  if (separator) out = std::copy_n(", ", 2, out);
  return out;
}

}  // namespace

// A number goes straight into the line when it fits whatever its length, and else through a buffer of its own.
void STPLog::appendHex64(uint64_t value, bool separator) {
  if (length_ + kLongestHex < capacity_) {
    return setLength(putHex(line_.get() + length_, value, separator) - line_.get());
  }

  // Whole arrays of flash contents come through here, mostly after the line has filled up.
  if (isFull()) return;
  std::array<char, kLongestHex> text;
  appendWhatFits(text.data(), putHex(text.data(), value, separator) - text.data());
}

void STPLog::appendHexDigits(uint64_t value, size_t digits) {
  if (length_ + kMostHexDigits < capacity_) {
    return setLength(gen_put_hex_digits(line_.get() + length_, value, digits) - line_.get());
  }
  std::array<char, kMostHexDigits> text;
  appendWhatFits(text.data(), gen_put_hex_digits(text.data(), value, digits) - text.data());
}

void STPLog::appendTimestamp() {
  append(stp_static_timestamp());
  append(": ");
}

char* STPLog::newTimestamp() { return gen_strdup(stp_static_timestamp()); }

void STPLog::setCapacity(size_t capacity) {
  line_.reset(static_cast<char*>(gen_alloc_hooks.realloc(line_.release(), static_cast<int64_t>(capacity))));
  capacity_ = capacity;
}

STPFileLog::~STPFileLog() {
  if (file_ && owns_file_) std::fclose(file_);
}

void STPFileLog::writeLine(const char* line) {
  if (file_) std::fwrite(line, 1, std::strlen(line), file_);
}

void TimestampedSTPStdErrLog::writeLine(const char* line) {
  std::fputs(line, stderr);
  std::fflush(stderr);
}

int stp_format_timestamp(char* buffer, size_t size, const char* suffix) {
  const platform::TimeOfDay now = platform::localTimeOfDay();
  return gen_snprintf(buffer, size, "%02d:%02d:%02d.%06d%s", now.hour, now.minute, now.second, now.microsecond, suffix);
}

const char* stp_static_timestamp() {
  static char text[sizeof "09:05:03.123456"];
  stp_format_timestamp(text, sizeof text, "");
  return text;
}
