#include "platform/host/clock.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace platform::clock {

namespace {

using namespace std::chrono;

// The local time is a count of milliseconds on the civil calendar (no time zone: the device only
// knows its local time); the tick count is a count of its own.
struct ClockState {
  int64_t localMs = 0;
  uint64_t ticks = 0;
  bool running = false;
  steady_clock::time_point runningSince{};
};

std::optional<int64_t> ToMilliseconds(const LocalTime& t) {
  year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                      day{static_cast<unsigned>(t.day)}};
  if (t.year < 1 || t.year > 9999 || !date.ok()) return std::nullopt;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
    return std::nullopt;
  }
  auto time = sys_days{date} + hours{t.hour} + minutes{t.minute} + seconds{t.second};
  return duration_cast<milliseconds>(time.time_since_epoch()).count();
}

LocalTime FromMilliseconds(int64_t ms) {
  sys_time<milliseconds> time{milliseconds{ms}};
  sys_days dayStart = floor<days>(time);
  year_month_day date{dayStart};
  hh_mm_ss<milliseconds> clockTime{time - dayStart};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(clockTime.hours().count()),
          static_cast<int>(clockTime.minutes().count()),
          static_cast<int>(clockTime.seconds().count()),
          static_cast<int>(weekday{dayStart}.c_encoding())};
}

ClockState& State() {
  static ClockState state = [] {
    ClockState start;
    start.localMs = *ToMilliseconds(kStartTime);
    start.ticks = kStartTicks;
    return start;
  }();
  return state;
}

// Folds the time that passed while running into the stored values, so that they are current.
ClockState& Settled() {
  ClockState& state = State();
  if (state.running) {
    auto now = steady_clock::now();
    int64_t elapsed = duration_cast<milliseconds>(now - state.runningSince).count();
    state.localMs += elapsed;
    state.ticks += static_cast<uint64_t>(elapsed);
    // Keep the part below a millisecond for the next reading.
    state.runningSince += milliseconds{elapsed};
  }
  return state;
}

}  // namespace

LocalTime GetLocalTime() { return FromMilliseconds(Settled().localMs); }

uint32_t GetTickCount() { return static_cast<uint32_t>(Settled().ticks); }

bool SetLocalTime(const LocalTime& time) {
  std::optional<int64_t> ms = ToMilliseconds(time);
  if (!ms) return false;
  Settled().localMs = *ms;
  return true;
}

void AdvanceSeconds(uint32_t seconds) {
  ClockState& state = Settled();
  state.localMs += int64_t{seconds} * 1000;
  state.ticks += uint64_t{seconds} * 1000;
}

void SetFromHost() {
  std::time_t now = std::time(nullptr);
  std::tm host{};
  localtime_r(&now, &host);
  SetLocalTime({host.tm_year + 1900, host.tm_mon + 1, host.tm_mday, host.tm_hour, host.tm_min,
                // A leap second shows as the last second of its minute.
                host.tm_sec > 59 ? 59 : host.tm_sec});
}

void SetRunning(bool running) {
  ClockState& state = Settled();
  state.running = running;
  state.runningSince = steady_clock::now();
}

}  // namespace platform::clock
