#pragma once

#include <array>
#include <memory>

#include "platform/pipes.h"
#include "shared/libcxxutil/containers/ut_byte_buf.h"
#include "shared/libcxxutil/process/ut_pipe.h"

// Gathers one output stream of a child, as text, without ever blocking.
class OutputCollector {
 public:
  // Whether the stream is wanted; switching off drops what was collected.
  void setWanted(bool wanted);
  bool wanted() const { return buffer_ != nullptr; }
  UTByteBuf* buffer() const { return buffer_.get(); }

  // Takes over the pipe of a child that has just been started; null for none.
  void attach(UTPipeHandle* pipe);
  UTPipeHandle* pipe() const { return pipe_.get(); }

  // From `attach` until the end of the stream, or `stop`.
  bool reading() const { return reading_; }
  void stop() { reading_ = false; }

  // Has a read going. True when one has ended at once; otherwise wait for `waitable`, then call `finishRead`.
  bool startRead();
  platform::Waitable waitable() const { return transfer_.waitable(); }
  void finishRead();

  // Ends a read that is still going, and keeps what it has.
  void drain();

 private:
  void keep(int bytes);

  std::unique_ptr<UTByteBuf> buffer_;
  std::unique_ptr<UTPipeHandle> pipe_;
  bool reading_ = false;
  std::array<char, 8192> block_{};
  platform::Transfer transfer_;  // last, since it uses the pipe and the block
};
