#include "support/system.h"

#ifdef _WIN32

#include <windows.h>

TestEvent::TestEvent() : handle_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
TestEvent::~TestEvent() { CloseHandle(handle_); }
void TestEvent::set() { SetEvent(handle_); }
void TestEvent::reset() { ResetEvent(handle_); }

void setEnvironmentVariable(const std::string& name, const std::optional<std::string>& value) {
  _putenv_s(name.c_str(), value.value_or("").c_str());
}

uint32_t newThreadSlotHolding(void* value) {
  const DWORD slot = TlsAlloc();
  TlsSetValue(slot, value);
  return slot;
}

void giveUpConsole() { FreeConsole(); }

#else

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int descriptorOf(void* handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }

}  // namespace

TestEvent::TestEvent() : handle_(reinterpret_cast<void*>(intptr_t{eventfd(0, EFD_NONBLOCK)})) {}
TestEvent::~TestEvent() { close(descriptorOf(handle_)); }
void TestEvent::set() { eventfd_write(descriptorOf(handle_), 1); }
void TestEvent::reset() {
  eventfd_t count = 0;
  eventfd_read(descriptorOf(handle_), &count);
}

void setEnvironmentVariable(const std::string& name, const std::optional<std::string>& value) {
  value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
}

uint32_t newThreadSlotHolding(void* value) {
  pthread_key_t slot = 0;
  pthread_key_create(&slot, nullptr);
  pthread_setspecific(slot, value);
  return slot;
}

void giveUpConsole() {}

#endif
