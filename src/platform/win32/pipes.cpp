#include "platform/pipes.h"

#include "platform/win32/native_handle.h"

namespace platform {

Pipe createNamedPipe(const char* name) {
  constexpr DWORD kBufferBytes = 4096;
  OwnedHandle server(fromNative(CreateNamedPipeA(name, PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE, 1,
                                                 kBufferBytes, kBufferBytes, 0, nullptr)));
  if (!server) return {};
  OwnedHandle client(fromNative(
      CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr)));
  return client ? Pipe{std::move(client), std::move(server)} : Pipe();
}

Pipe createPlainPipe(int buffer_bytes) {
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  if (!CreatePipe(&reading, &writing, nullptr, buffer_bytes)) return {};
  return {OwnedHandle(fromNative(reading)), OwnedHandle(fromNative(writing))};
}

bool pipeHasInput(Handle handle) {
  DWORD available = 0;
  return !PeekNamedPipe(toNative(handle), nullptr, 0, nullptr, &available, nullptr) || available > 0;
}

struct Transfer::State {
  // A file that is no pipe is served at its own position, which an overlapped record would override.
  OVERLAPPED* prepare(Handle target) {
    handle = toNative(target);
    overlapped = {};
    overlapped.hEvent = toNative(event.get());
    return GetFileType(handle) == FILE_TYPE_PIPE ? &overlapped : nullptr;
  }

  bool endedAtOnce(BOOL succeeded) {
    failed = !succeeded;
    pending = failed && GetLastError() == ERROR_IO_PENDING;
    return !pending;
  }

  OwnedHandle event{fromNative(CreateEventA(nullptr, TRUE, TRUE, nullptr))};
  HANDLE handle = nullptr;
  OVERLAPPED overlapped{};
  DWORD bytes = 0;
  bool failed = false;
  bool pending = false;
};

Transfer::Transfer() : state_(std::make_unique<State>()) {}

Transfer::~Transfer() {
  if (active_) cancel();
}

bool Transfer::startRead(Handle handle, char* buffer, int size) {
  active_ = true;
  return state_->endedAtOnce(ReadFile(toNative(handle), buffer, size, &state_->bytes, state_->prepare(handle)));
}

bool Transfer::startWrite(Handle handle, const char* data, int size) {
  active_ = true;
  return state_->endedAtOnce(WriteFile(toNative(handle), data, size, &state_->bytes, state_->prepare(handle)));
}

Waitable Transfer::waitable() const { return {state_->event.get()}; }

int Transfer::finish() {
  State& state = *state_;
  if (std::exchange(state.pending, false))
    state.failed = !GetOverlappedResult(state.handle, &state.overlapped, &state.bytes, TRUE);
  active_ = false;
  return state.failed ? -1 : static_cast<int>(state.bytes);
}

int Transfer::cancel() {
  if (state_->pending) CancelIo(state_->handle);
  return finish();
}

}  // namespace platform
