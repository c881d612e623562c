#include "platform/process.h"

#include <process.h>

#include <cstring>

#include "platform/win32/native_handle.h"

namespace platform {

static_assert(kDetachedProcess == DETACHED_PROCESS && kNewConsole == CREATE_NEW_CONSOLE &&
              kNoWindow == CREATE_NO_WINDOW);

Handle startProcess(const ProcessStart& start) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_FORCEOFFFEEDBACK | (start.hidden ? STARTF_USESHOWWINDOW : 0);
  startup.wShowWindow = SW_HIDE;
  if (start.handles) {
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = toNative(start.handles->input);
    startup.hStdOutput = toNative(start.handles->output);
    startup.hStdError = toNative(start.handles->error);
  }
  std::string writable_line = start.command_line;
  PROCESS_INFORMATION created{};
  if (!CreateProcessA(start.application, writable_line.data(), nullptr, nullptr, TRUE, start.flags,
                      const_cast<char*>(start.environment), start.directory, &startup, &created)) {
    return 0;
  }
  CloseHandle(created.hThread);
  return fromNative(created.hProcess);
}

void replaceProcess(const char* program, const char* const* quoted_arguments) { _execvp(program, quoted_arguments); }

std::string searchProgram(const char* name) {
  std::string path(SearchPathA(nullptr, name, ".exe", 0, nullptr, nullptr), '\0');
  const DWORD length = SearchPathA(nullptr, name, ".exe", path.size(), path.data(), nullptr);
  return path.substr(0, length < path.size() ? length : 0);
}

std::string environmentBlock() {
  char* strings = GetEnvironmentStringsA();
  if (!strings) return {};
  const char* end = strings;
  while (*end) end += std::strlen(end) + 1;
  std::string block(strings, end - strings);
  FreeEnvironmentStringsA(strings);
  return block;
}

bool hasConsole() {
  char title[MAX_PATH];
  return GetConsoleTitleA(title, sizeof title) != 0 || GetLastError() != ERROR_INVALID_HANDLE;
}

bool isLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte); }

int processIdOf(Handle process) { return static_cast<int>(GetProcessId(toNative(process))); }

bool isProcessRunning(Handle process) {
  return process != kNoHandle && exitCodeOf(process) == static_cast<int>(STILL_ACTIVE);
}

std::optional<int> exitCodeOf(Handle process) {
  DWORD code = 0;
  return GetExitCodeProcess(toNative(process), &code) ? std::optional(static_cast<int>(code)) : std::nullopt;
}

// To the system, the invalid handle is this process.
void terminateProcess(Handle process) {
  if (process != kNoHandle) TerminateProcess(toNative(process), 0);
}

int processorCount() {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  return static_cast<int>(info.dwNumberOfProcessors);
}

// Every 64-bit Windows has job objects. The job stays open for the life of the process.
CpuLimitFailure limitCpuTime(const char* job_name, uint64_t seconds) {
  constexpr uint64_t kUnitsPerSecond = 10'000'000;
  const HANDLE job = CreateJobObjectA(nullptr, job_name);
  if (!job) return CpuLimitFailure::kCreate;
  if (!AssignProcessToJobObject(job, GetCurrentProcess())) return CpuLimitFailure::kAssign;
  JOBOBJECT_BASIC_LIMIT_INFORMATION limits{};
  if (!QueryInformationJobObject(job, JobObjectBasicLimitInformation, &limits, sizeof limits, nullptr)) {
    return CpuLimitFailure::kQuery;
  }
  limits.PerProcessUserTimeLimit.QuadPart = std::min(seconds, INT64_MAX / kUnitsPerSecond) * kUnitsPerSecond;
  limits.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_TIME;
  const bool set = SetInformationJobObject(job, JobObjectBasicLimitInformation, &limits, sizeof limits);
  return set ? CpuLimitFailure::kNone : CpuLimitFailure::kSet;
}

}  // namespace platform
