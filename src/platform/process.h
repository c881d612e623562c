#pragma once

#include <optional>
#include <string>

#include "platform/handles.h"

namespace platform {

// Creation flags.
inline constexpr uint32_t kDetachedProcess = 0x08;
inline constexpr uint32_t kNewConsole = 0x10;
// A console of its own that has no window.
inline constexpr uint32_t kNoWindow = 0x08000000;

struct StandardHandles {
  Handle input = kNoHandle;
  Handle output = kNoHandle;
  Handle error = kNoHandle;
};

struct ProcessStart {
  const char* application = nullptr;  // null: the first word of the command line, which is searched for
  const char* command_line = "";
  const char* directory = nullptr;
  const char* environment = nullptr;         // "name=value" texts, then an empty one; null: this process's
  std::optional<StandardHandles> handles{};  // none: the system's choice
  uint32_t flags = 0;
  bool hidden = false;
};

// The new process's handle, or 0.
[[nodiscard]] Handle startProcess(const ProcessStart& start);

// Runs a program, searched for along PATH, in place of this one. It returns only when that fails.
void replaceProcess(const char* program, const char* const* quoted_arguments);

// Where the system's search finds a program, with ".exe" as the default extension; empty when it does not.
std::string searchProgram(const char* name);

// In the form of `ProcessStart::environment`, without the last, empty text.
std::string environmentBlock();

bool hasConsole();

// Whether a byte opens a character of two bytes in the code page of the system's narrow texts. Its second byte may
// equal a backslash or a quote.
bool isLeadByte(unsigned char byte);

// Of a process handle. The exit code is that of a process that has ended; terminating makes it 0.
int processIdOf(Handle process);
bool isProcessRunning(Handle process);
std::optional<int> exitCodeOf(Handle process);
void terminateProcess(Handle process);

int processorCount();

// Has the system end this process after so much processor time. A failure names its step; see `lastError`.
enum class CpuLimitFailure { kNone, kCreate, kAssign, kQuery, kSet };
[[nodiscard]] CpuLimitFailure limitCpuTime(const char* job_name, uint64_t seconds);

}  // namespace platform
