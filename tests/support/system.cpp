#include "support/system.h"

#ifdef _WIN32

#include <windows.h>

TestEvent::TestEvent() : handle_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
TestEvent::~TestEvent() { CloseHandle(handle_); }
void TestEvent::set() { SetEvent(handle_); }
void TestEvent::reset() { ResetEvent(handle_); }

#else

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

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

#endif
