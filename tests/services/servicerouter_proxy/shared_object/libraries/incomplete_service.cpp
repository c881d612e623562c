// A library without `driveIdle`, whose service must therefore never be started.

#include <cstdlib>

extern "C" {
void initializeService() { std::abort(); }
void negotiate() { std::abort(); }
void shutdownService(int handle) {
  if (handle != -1) std::abort();
}
}
