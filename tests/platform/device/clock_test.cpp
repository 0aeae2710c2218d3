/*
 * Checks the device clock, whose local time and tick count are state shared by the whole process.
 * Each test therefore sets its own starting time and compares ticks with a reading taken
 * beforehand.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

using platform::clock::LocalTime;

TEST(DeviceClock, SetTimeReadsBackWithItsDayOfWeek) {
  ASSERT_TRUE(platform::clock::SetLocalTime({2007, 3, 15, 14, 30, 5}));
  // The weekday is left out of the input and worked out from the date, counting from Sunday as 0:
  // 15 March 2007 is a Thursday, 4.
  EXPECT_EQ(platform::clock::GetLocalTime(), (LocalTime{2007, 3, 15, 14, 30, 5, 4}));
  ASSERT_TRUE(platform::clock::SetLocalTime({2000, 2, 29, 0, 0, 0}));
  EXPECT_EQ(platform::clock::GetLocalTime(), (LocalTime{2000, 2, 29, 0, 0, 0, 2}));
  ASSERT_TRUE(platform::clock::SetLocalTime(platform::clock::kStartTime));
  EXPECT_EQ(platform::clock::GetLocalTime(), platform::clock::kStartTime);
}

TEST(DeviceClock, AdvanceMovesTimeAndTicksTogether) {
  ASSERT_TRUE(platform::clock::SetLocalTime({1999, 12, 31, 23, 59, 30}));
  uint32_t ticks = platform::clock::GetTickCount();
  platform::clock::AdvanceSeconds(45);
  // 23:59:30 plus 45 seconds carries through minute, hour, day, month and year to 00:00:15 on a
  // Saturday, while the ticks grow by 45,000 milliseconds.
  EXPECT_EQ(platform::clock::GetLocalTime(), (LocalTime{2000, 1, 1, 0, 0, 15, 6}));
  EXPECT_EQ(platform::clock::GetTickCount(), ticks + 45'000);
  // Setting the time leaves the ticks alone.
  ASSERT_TRUE(platform::clock::SetLocalTime({2004, 1, 1, 0, 0, 0}));
  EXPECT_EQ(platform::clock::GetTickCount(), ticks + 45'000);
}

TEST(DeviceClock, InvalidTimeIsRefusedAndChangesNothing) {
  const LocalTime before{2006, 7, 8, 9, 10, 11, 6};
  ASSERT_TRUE(platform::clock::SetLocalTime(before));
  // 1900 is no leap year, being divisible by 100 but not by 400, unlike 2000 above. The others
  // step just outside a field's range.
  const LocalTime cases[] = {
      {1900, 2, 29, 0, 0, 0}, {2007, 2, 29, 0, 0, 0}, {2007, 4, 31, 0, 0, 0},
      {2007, 13, 1, 0, 0, 0}, {2007, 0, 1, 0, 0, 0},  {0, 1, 1, 0, 0, 0},
      {10000, 1, 1, 0, 0, 0}, {2007, 1, 1, 24, 0, 0}, {2007, 1, 1, 0, 60, 0},
      {2007, 1, 1, 0, 0, -1},
  };
  for (const LocalTime& t : cases) {
    EXPECT_FALSE(platform::clock::SetLocalTime(t)) << t.year << "-" << t.month << "-" << t.day;
  }
  EXPECT_EQ(platform::clock::GetLocalTime(), before);
}

}  // namespace
