// The device's clock: its local time and the millisecond tick count since it started.
//
// The clock belongs to the process. It starts stopped at kStartTime with kStartTicks, so that
// everything that reads it is reproducible, and moves only when it is set or advanced, or while the
// host lets it run (platform/host/clock.h).
#pragma once

#include <cstdint>

namespace platform::clock {

struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int dayOfWeek = 0;  // 0 = Sunday; filled in by the clock, ignored when setting it

  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

inline constexpr LocalTime kStartTime{2005, 6, 1, 9, 0, 0, 3};
inline constexpr uint32_t kStartTicks = 10'000;

LocalTime GetLocalTime();
// Milliseconds since the device started, wrapping after 2^32 as on the device.
uint32_t GetTickCount();

// False, and the clock unchanged, for a date outside 0001-01-01 to 9999-12-31 or a time of day out
// of range. The tick count does not move.
bool SetLocalTime(const LocalTime& time);
// Moves the local time and the tick count forward together.
void AdvanceSeconds(uint32_t seconds);

}  // namespace platform::clock
