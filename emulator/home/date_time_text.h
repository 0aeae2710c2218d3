// How the date and time plugin writes the clock's time and date.
#pragma once

#include <string>

#include "platform/clock.h"

namespace tsemu {

// "9:05"
std::u16string FormatTimeOfDay(const platform::clock::LocalTime& time);
// "Wednesday, June 1, 2005"
std::u16string FormatLongDate(const platform::clock::LocalTime& time);

}  // namespace tsemu
