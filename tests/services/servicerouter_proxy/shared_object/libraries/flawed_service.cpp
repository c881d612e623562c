// Libraries that each lack one entry point, whose service must therefore never be started (LACKS names it), and one
// whose service takes what it is sent but will not negotiate (REFUSES).

#include <cstdint>
#include <cstdlib>

namespace {

using Notify = void (*)(int);

[[maybe_unused]] char buffer[0x10000];
[[maybe_unused]] int start = 0;
[[maybe_unused]] int length = 0;
[[maybe_unused]] int capacity = sizeof buffer;
[[maybe_unused]] char* data = buffer;

[[maybe_unused]] void ignore(int) {}

}  // namespace

extern "C" {

#ifndef LACKS_initializeService
int64_t initializeService(const char*, int*, int*, int*, char**, Notify, int, int** service_start, int** service_length,
                          int** service_capacity, char*** service_data, Notify* service_notify, int* service_id,
                          void (*)(int), int, const char*) {
#ifndef REFUSES
  std::abort();
#endif
  *service_start = &start;
  *service_length = &length;
  *service_capacity = &capacity;
  *service_data = &data;
  *service_notify = ignore;
  *service_id = 0;
  return 0;
}
#endif

#ifndef LACKS_negotiate
int negotiate(int) { return 0; }
#endif

#ifndef LACKS_shutdownService
void shutdownService(int handle) {
#ifndef REFUSES
  if (handle != -1) std::abort();
#else
  if (handle != 0) std::abort();
#endif
}
#endif

#ifndef LACKS_driveIdle
void driveIdle(int) {}
#endif
}
