#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/command_line.h"
#include "platform/environment.h"
#include "platform/posix/native_path.h"

namespace platform {
namespace {

// The handles of the processes that `terminateProcess` has killed.
std::set<Handle>& terminated() {
  static std::set<Handle> handles;
  return handles;
}

// The absolute native path of a program, which here need not end in ".exe"; empty when there is none.
std::string programAt(const std::string& path) {
  std::error_code ignored;
  const std::string native = std::filesystem::absolute(toNativePath(path), ignored);
  const std::string stem = native.ends_with(".exe") ? native.substr(0, native.size() - std::strlen(".exe")) : native;
  for (const std::string& candidate : {native, stem + ".exe", stem}) {
    if (std::filesystem::is_regular_file(candidate, ignored) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::string findProgram(const std::string& name) {
  std::string found = programAt(name);
  const char* path = environmentValue("PATH");
  std::istringstream directories(path && name.find_first_of("\\/") == name.npos ? path : "");
  for (std::string directory; found.empty() && std::getline(directories, directory, ';');) {
    found = programAt(directory + "\\" + name);
  }
  return found;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> stringsOf(const char* block) {
  std::vector<std::string> strings;
  for (; block && *block; block += strings.back().size() + 1) strings.emplace_back(block);
  return strings;
}

class SpawnActions {
 public:
  explicit SpawnActions(const ProcessStart& start) {
    posix_spawn_file_actions_init(&actions_);
    if (start.directory) posix_spawn_file_actions_addchdir_np(&actions_, toNativePath(start.directory).c_str());
    // A process without a console, or with one that nobody sees, has no standard streams but those that it is given.
    if (!start.handles && !(start.flags & (kDetachedProcess | kNewConsole | kNoWindow))) return;
    const StandardHandles handles = start.handles.value_or(StandardHandles());
    give(handles.input, STDIN_FILENO);
    give(handles.output, STDOUT_FILENO);
    give(handles.error, STDERR_FILENO);
  }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }

  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  void give(Handle handle, int descriptor) {
    handle == kNoHandle ? posix_spawn_file_actions_addopen(&actions_, descriptor, "/dev/null", O_RDWR, 0)
                        : posix_spawn_file_actions_adddup2(&actions_, handle, descriptor);
  }

  posix_spawn_file_actions_t actions_{};
};

std::optional<siginfo_t> statusOf(Handle process) {
  siginfo_t status{};
  if (waitid(P_PIDFD, process, &status, WEXITED | WNOHANG | WNOWAIT) != 0) return std::nullopt;
  return status;
}

}  // namespace

Handle startProcess(const ProcessStart& start) {
  std::vector<std::string> arguments = splitCommandLine(start.command_line);
  if (arguments.empty()) return 0;
  const std::string program = start.application ? programAt(start.application) : findProgram(arguments.front());
  std::vector<std::string> variables = stringsOf(start.environment);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), SpawnActions(start).get(), nullptr, pointersTo(arguments).data(),
                  start.environment ? pointersTo(variables).data() : environ) != 0) {
    return 0;
  }
  const auto process = static_cast<Handle>(syscall(SYS_pidfd_open, pid, 0));
  terminated().erase(process);
  return std::max(process, 0);
}

void replaceProcess(const char* program, const char* const* quoted_arguments) {
  std::string line;
  for (; *quoted_arguments; ++quoted_arguments) line.append(*quoted_arguments).append(" ");
  std::vector<std::string> arguments = splitCommandLine(line);
  execv(findProgram(program).c_str(), pointersTo(arguments).data());
}

std::string searchProgram(const char* name) { return fromNativePath(findProgram(name)); }

std::string environmentBlock() {
  std::string block;
  for (char** variable = environ; *variable; ++variable) block.append(*variable).push_back('\0');
  return block;
}

bool hasConsole() { return true; }

// Linux has no code page of double-byte characters: its narrow texts are in UTF-8, whose later bytes are never ASCII.
bool isLeadByte(unsigned char /*byte*/) { return false; }

int processIdOf(Handle process) {
  std::ifstream info("/proc/self/fdinfo/" + std::to_string(process));
  int pid = 0;
  for (std::string word; info >> word;) {
    if (word == "Pid:") info >> pid;
  }
  return pid;
}

bool isProcessRunning(Handle process) {
  const std::optional<siginfo_t> status = statusOf(process);
  return status && status->si_pid == 0;
}

std::optional<int> exitCodeOf(Handle process) {
  constexpr int kSignalled = 128;
  const std::optional<siginfo_t> status = statusOf(process);
  if (!status || status->si_pid == 0) return std::nullopt;
  if (status->si_code == CLD_EXITED) return status->si_status;
  return terminated().contains(process) ? 0 : kSignalled + status->si_status;
}

void terminateProcess(Handle process) {
  if (syscall(SYS_pidfd_send_signal, process, SIGKILL, nullptr, 0) == 0) terminated().insert(process);
}

int processorCount() { return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)); }

CpuLimitFailure limitCpuTime(const char* /*job_name*/, uint64_t seconds) {
  const rlimit limit = {seconds, seconds};
  return setrlimit(RLIMIT_CPU, &limit) == 0 ? CpuLimitFailure::kNone : CpuLimitFailure::kSet;
}

}  // namespace platform
