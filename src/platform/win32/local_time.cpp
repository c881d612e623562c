#include "platform/local_time.h"

#include <windows.h>

#include <cstdint>

namespace platform {

TimeOfDay localTimeOfDay() {
  constexpr uint64_t kTicksPerMicrosecond = 10;
  constexpr uint64_t kTicksPerSecond = 1'000'000 * kTicksPerMicrosecond;

  FILETIME universal{};
  FILETIME local{};
  SYSTEMTIME time{};
  GetSystemTimeAsFileTime(&universal);
  FileTimeToLocalFileTime(&universal, &local);
  FileTimeToSystemTime(&local, &time);

  const uint64_t ticks = uint64_t{local.dwHighDateTime} << 32 | local.dwLowDateTime;
  return {time.wHour, time.wMinute, time.wSecond, static_cast<int>(ticks % kTicksPerSecond / kTicksPerMicrosecond)};
}

}  // namespace platform
