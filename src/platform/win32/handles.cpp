#include "platform/handles.h"

#include <fcntl.h>
#include <io.h>

#include <vector>

#include "platform/win32/native_handle.h"

namespace platform {

static_assert(kWaitTimedOut == WAIT_TIMEOUT && kWaitFailed == static_cast<int>(WAIT_FAILED));

bool closeHandle(Handle handle) { return CloseHandle(toNative(handle)); }

OwnedHandle inheritableCopy(Handle handle) {
  HANDLE copy = nullptr;
  const HANDLE self = GetCurrentProcess();
  // To the system, the invalid handle is this process.
  if (handle != kNoHandle) DuplicateHandle(self, toNative(handle), self, &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
  return OwnedHandle(fromNative(copy));
}

Handle standardHandle(int number) { return fromNative(GetStdHandle(STD_INPUT_HANDLE - number)); }
Handle handleOfDescriptor(int descriptor) {
  return descriptor < 0 ? kNoHandle : static_cast<Handle>(_get_osfhandle(descriptor));
}
Handle handleOfStream(FILE* stream) { return handleOfDescriptor(_fileno(stream)); }

int descriptorOfHandle(Handle handle) {
  const int descriptor = _open_osfhandle(handle, 0);
  if (descriptor >= 0) _setmode(descriptor, _O_BINARY);
  return descriptor;
}

OwnedHandle createOutputFile(const char* path) {
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  return OwnedHandle(
      fromNative(CreateFileA(path, GENERIC_WRITE, 0, &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

int waitFor(std::span<const Waitable> waitables, bool all, int ms) {
  std::vector<HANDLE> handles;
  for (const Waitable& waitable : waitables) {
    if (waitable.handle == kNoHandle) return kWaitFailed;
    handles.push_back(toNative(waitable.handle));
  }
  return static_cast<int>(WaitForMultipleObjects(handles.size(), handles.data(), all, ms < 0 ? INFINITE : ms));
}

}  // namespace platform
