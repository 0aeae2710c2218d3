#include "emulator/home/date_time_text.h"

#include <array>
#include <string_view>

namespace tsemu {

namespace {

constexpr std::array<std::u16string_view, 7> kDays{u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                   u"Thursday", u"Friday", u"Saturday"};
constexpr std::array<std::u16string_view, 12> kMonths{
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December"};

std::u16string Number(int value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  return digits;
}

}  // namespace

std::u16string FormatTimeOfDay(const platform::clock::LocalTime& time) {
  std::u16string minutes = Number(time.minute);
  if (minutes.size() < 2) minutes.insert(minutes.begin(), u'0');
  return Number(time.hour) + u":" + minutes;
}

std::u16string FormatLongDate(const platform::clock::LocalTime& time) {
  const std::u16string_view day = kDays[static_cast<size_t>(time.dayOfWeek) % kDays.size()];
  const std::u16string_view month = kMonths[static_cast<size_t>(time.month - 1) % kMonths.size()];
  return std::u16string(day) + u", " + std::u16string(month) + u" " + Number(time.day) + u", " +
         Number(time.year);
}

}  // namespace tsemu
