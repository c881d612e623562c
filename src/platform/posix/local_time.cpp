#include "platform/local_time.h"

#include <time.h>

namespace platform {

TimeOfDay localTimeOfDay() {
  timespec now{};
  tm local{};
  clock_gettime(CLOCK_REALTIME, &now);
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1000)};
}

}  // namespace platform
