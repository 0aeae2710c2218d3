// How the home screen writes the clock's time and date: the title bar and the date and time
// plugin show the same text, so it lives with the home screen, below the plugins.
#pragma once

#include <string>

#include "platform/clock.h"

namespace tsemu {

// "9:05"
std::u16string FormatTimeOfDay(const platform::clock::LocalTime& time);
// "Wednesday, June 1, 2005"
std::u16string FormatLongDate(const platform::clock::LocalTime& time);

}  // namespace tsemu
