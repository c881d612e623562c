#pragma once

namespace platform {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
};

// What a clock on the user's wall shows now.
TimeOfDay localTimeOfDay();

}  // namespace platform
