#include "platform/system.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace platform {

using namespace std::chrono;

uint32_t tickCount() { return static_cast<uint32_t>(tickCount64()); }
uint64_t tickCount64() { return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count(); }

uint64_t wallClock() {
  using Units = duration<uint64_t, std::ratio<1, 10'000'000>>;
  constexpr seconds kFrom1601To1970{11'644'473'600};
  return (duration_cast<Units>(system_clock::now().time_since_epoch()) + kFrom1601To1970).count();
}

uint64_t timeStampCounter() {
#ifdef __x86_64__
  return __builtin_ia32_rdtsc();
#else
  return steady_clock::now().time_since_epoch().count();
#endif
}

void sleepMs(uint32_t ms) { std::this_thread::sleep_for(milliseconds(ms)); }
void yieldProcessor() { std::this_thread::yield(); }

uint32_t lastError() { return errno; }
void setLastError(uint32_t code) { errno = static_cast<int>(code); }

void* threadLocalValue(uint32_t index) { return pthread_getspecific(index); }

void writeStandardError(const char* text, size_t length) {
  do errno = 0;
  while (write(STDERR_FILENO, text, length) == -1 && errno == EINTR);
}

int processId() { return getpid(); }

// Another user's process refuses the signal, and the system may hide its entry; it runs all the same. A process that
// has ended, and that nobody has waited for yet, would still take a signal.
bool isProcessAlive(int pid) {
  if (pid <= 0 || (kill(pid, 0) != 0 && errno != EPERM)) return false;
  std::string status;
  std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), status);
  const size_t end_of_name = status.rfind(") ");
  return end_of_name == std::string::npos || status[end_of_name + 2] != 'Z';
}

bool setLowPriority(bool low) { return setpriority(PRIO_PROCESS, 0, low ? 19 : 0) == 0; }

void setNormalMemoryPriority() {}
void setBinaryFileMode() {}

}  // namespace platform
