// The program that the process tests start. Its first argument names one of the actions in `main`.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// It needs windows.h first.
#include <aclapi.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "platform/files.h"
#include "shared/process/lock_file.h"
#include "shared/process/resources.h"
#include "shared/process/spawn.h"

namespace {

using Words = std::vector<std::string>;
using namespace std::chrono_literals;

// Long enough for any test, and no child of a crashed one stays for ever.
constexpr auto kLifetime = 5min;

int print(const std::string& text, FILE* stream = stdout) {
  std::fwrite(text.data(), 1, text.size(), stream);
  return std::fflush(stream);
}

std::string bracketed(const Words& words) {
  std::string text;
  for (const std::string& word : words) text += '[' + word + ']';
  return text;
}

// The file appears whole or not at all.
int record(const Words& words) {
  std::ofstream(words[0] + ".new") << bracketed({words.begin() + 1, words.end()});
  return std::rename((words[0] + ".new").c_str(), words[0].c_str());
}

int both(const Words& words) {
  print("out;");
  print("err;", stderr);
  return std::stoi(words[0]);
}

int flood(const Words& words) {
  for (int i = 0; i < std::stoi(words[0]); ++i) {
    print(std::to_string(i) + std::string(1000, 'o') + '\n');
    print(std::to_string(i) + std::string(1000, 'e') + '\n', stderr);
  }
  return 0;
}

// Copies the input up to a '$', with '<' for each CR.
int echo(const Words&) {
  platform::setBinaryMode(0);
  for (int c; (c = std::getchar()) != '$';) {
    if (c == EOF) return 1;
    std::putchar(c == '\r' ? '<' : c);
    if (c == '\n') std::fflush(stdout);
  }
  return 0;
}

int linger(const Words&) {
  print("ready\n");
  std::this_thread::sleep_for(kLifetime);
  return 1;
}

int spin(const Words& words) {
  gen_set_cpu_time_limit(std::stoi(words[0]));
  while (std::clock() < 20 * CLOCKS_PER_SEC) {
    for (volatile int i = 0; i < 1'000'000;) i = i + 1;
  }
  return print("survived");
}

// Sets the limit and prints what the system holds: the seconds, whether they are a limit, and whether on this
// process.
int limit(const Words& words) {
  gen_set_cpu_time_limit(std::stoull(words[0]));
#ifdef _WIN32
  const std::string name = "TWK_SET_CPU_TIME_LIMIT_" + std::to_string(GetCurrentProcessId());
  const HANDLE job = OpenJobObjectA(JOB_OBJECT_QUERY, FALSE, name.c_str());
  JOBOBJECT_BASIC_LIMIT_INFORMATION limits{};
  BOOL inside = FALSE;
  if (!job || !QueryInformationJobObject(job, JobObjectBasicLimitInformation, &limits, sizeof limits, nullptr) ||
      !IsProcessInJob(GetCurrentProcess(), job, &inside)) {
    return print("no job");
  }
  const bool limited = limits.LimitFlags & JOB_OBJECT_LIMIT_PROCESS_TIME;
  return print(bracketed({std::to_string(limits.PerProcessUserTimeLimit.QuadPart / 10'000'000), limited ? "on" : "off",
                          inside ? "this" : "other"}));
#else
  rlimit limits{};
  getrlimit(RLIMIT_CPU, &limits);
  return print(bracketed({std::to_string(limits.rlim_cur), limits.rlim_cur == limits.rlim_max ? "on" : "off", "this"}));
#endif
}

// Sets the limit where the system must refuse it: Windows has an object of another kind under the job's name, and
// Linux lets no ordinary user raise a hard limit.
int refusedLimit(const Words& words) {
#ifdef _WIN32
  const std::string name = "TWK_SET_CPU_TIME_LIMIT_" + std::to_string(GetCurrentProcessId());
  if (!CreateEventA(nullptr, TRUE, FALSE, name.c_str())) return 2;
#else
  constexpr uid_t kNobody = 65534;
  const rlimit lower = {10, 10};
  if (setrlimit(RLIMIT_CPU, &lower) != 0 || (getuid() == 0 && setuid(kNobody) != 0)) return 2;
#endif
  gen_set_cpu_time_limit(std::stoull(words[0]));
  return print("limited");
}

#ifdef _WIN32
// Gives its process an empty access list, so that no other process may open it, then stays.
int shielded(const Words& words) {
  ACL nobody;
  if (!InitializeAcl(&nobody, sizeof nobody, ACL_REVISION) ||
      SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT,
                      DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, &nobody,
                      nullptr) != ERROR_SUCCESS) {
    return 2;
  }
  return linger(words);
}
#endif

int lockAndExit(const Words& words) {
  gen_lockhandle* lock = nullptr;
  return gen_lockfile_simple(words[0].c_str(), &lock, 0, -1) ? 0 : 1;
}

// Lock path, counter file, rounds. Two holders at once would lose a count.
int count(const Words& words) {
  for (int i = 0; i < std::stoi(words[2]); ++i) {
    gen_lockhandle* lock = nullptr;
    if (!gen_lockfile_simple(words[0].c_str(), &lock, -1, -1)) return 1;
    int value = 0;
    std::ifstream(words[1]) >> value;
    std::this_thread::sleep_for(5ms);
    std::ofstream(words[1]) << value + 1;
    if (!gen_unlockfile(lock)) return 2;
    std::this_thread::sleep_for(5ms);
  }
  return 0;
}

int exec(const Words& words) {
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  return gen_execvp(argv[0], argv.data());
}

int variables(const Words& names) {
  Words values;
  for (const std::string& name : names) values.push_back(std::getenv(name.c_str()) ? std::getenv(name.c_str()) : "?");
  return print(bracketed(values));
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, std::function<int(const Words&)>> actions = {
      {"args", [](const Words& words) { return print(bracketed(words)); }},
      {"both", both},
      {"count", count},
      {"cwd", [](const Words&) { return print(std::filesystem::current_path().filename().string()); }},
      {"echo", echo},
      {"env", variables},
      {"exec", exec},
      {"exit", [](const Words& words) { return std::stoi(words[0]); }},
      {"flood", flood},
      {"hold", [](const Words& words) { return lockAndExit(words) || linger(words); }},
      {"limit", limit},
      {"linger", linger},
      {"lock", lockAndExit},
      {"record", record},
      {"refused_limit", refusedLimit},
#ifdef _WIN32
      {"shielded", shielded},
#endif
      {"spin", spin},
  };
  constexpr int kNoAction = 3;
  return argc < 2 ? kNoAction : actions.at(argv[1])({argv + 2, argv + argc});
}
