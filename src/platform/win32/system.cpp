#include "platform/system.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "platform/module.h"

namespace platform {
namespace {

// Sets one 32-bit item through a function that older systems lack; false when this one does.
bool setProcessItem(const char* module, const char* function, int item, ULONG value) {
  using Setter = LONG(WINAPI*)(HANDLE, int, void*, ULONG);
  const auto set = reinterpret_cast<Setter>(findExport(GetModuleHandleA(module), function));
  if (set) set(GetCurrentProcess(), item, &value, sizeof value);
  return set;
}

}  // namespace

uint32_t tickCount() { return GetTickCount(); }
uint64_t tickCount64() { return GetTickCount64(); }

uint64_t wallClock() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime;
}

uint64_t timeStampCounter() { return __builtin_ia32_rdtsc(); }

void sleepMs(uint32_t ms) { Sleep(ms); }
void yieldProcessor() { Sleep(0); }

uint32_t lastError() { return GetLastError(); }
void setLastError(uint32_t code) { SetLastError(code); }

void* threadLocalValue(uint32_t index) { return TlsGetValue(index); }

void writeStandardError(const char* text, size_t length) {
  do errno = 0;
  while (_write(2, text, static_cast<unsigned>(length)) == -1 && errno == EINTR);
}

int processId() { return static_cast<int>(GetCurrentProcessId()); }

// An exit code can say STILL_ACTIVE after the end, and another user's process may refuse to be opened while it runs;
// only its end signals the process.
bool isProcessAlive(int pid) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return alive;
}

bool setLowPriority(bool low) {
  return SetPriorityClass(GetCurrentProcess(), low ? IDLE_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
}

void setNormalMemoryPriority() {
  constexpr int kMemoryPriority = 0;
  constexpr int kPagePriority = 39;
  constexpr ULONG kNormal = 5;
  if (GetPriorityClass(GetCurrentProcess()) != NORMAL_PRIORITY_CLASS) return;
  if (setProcessItem("KERNEL32", "SetProcessInformation", kMemoryPriority, kNormal)) return;
  setProcessItem("NTDLL", "NtSetInformationProcess", kPagePriority, kNormal);
}

void setBinaryFileMode() { _fmode = _O_BINARY; }

}  // namespace platform
