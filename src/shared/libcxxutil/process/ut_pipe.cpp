#include "shared/libcxxutil/process/ut_pipe.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/pipes.h"
#include "shared/core/allocation.h"
#include "shared/core/clock.h"
#include "shared/core/host_info.h"
#include "shared/format/printf.h"

UTPipeHandle::~UTPipeHandle() {
  if (borrowed_) return;
  if (fd_ >= 0) {
    platform::closeFile(fd_);
  } else if (handle_ != platform::kNoHandle) {
    platform::closeHandle(handle_);
  }
}

bool UTPipeHandle::read(int* got, char* buffer, int size) {
  *got = 0;
  if (!open_ || size <= 0) return false;
  platform::Transfer transfer;
  transfer.startRead(handle_, buffer, size - 1);
  const bool succeeded = note(transfer.finish(), got);
  buffer[*got] = '\0';
  return succeeded;
}

bool UTPipeHandle::write(int* put, const char* data, int count) {
  *put = 0;
  if (!open_ || count < 0) return false;
  platform::Transfer transfer;
  transfer.startWrite(handle_, data, count);
  return note(transfer.finish(), put);
}

bool UTPipeHandle::hasInput() const { return platform::pipeHasInput(handle_); }

bool UTPipeHandle::note(int moved, int* count) {
  *count = std::max(moved, 0);
  open_ = moved >= 0;
  return open_;
}

void ut_make_pipe_pair(platform::Handle* server, platform::Handle* client) {
  static int pipes_made = 0;
  const OwnedString name(gen_asprintf("\\\\.\\pipe\\TWKproc_%d_%d_%d", gen_getpid(), pipes_made++, ut_tick_ms()));
  platform::Pipe pipe = platform::createNamedPipe(name.get());
  *server = pipe.writing.release();
  *client = pipe.reading.release();
}
