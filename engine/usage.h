// Usage statistics: how often each entry was started and when it last was. They live in the
// registry below "\Software\Tamsel\Shortcut\" so that they survive restarts and rebuilds of folder
// lists: the key "ClickCount" holds the counts, the key "ClickDays" the usage times (seconds,
// despite the name), both under the entry's usage key "<set>.<group>.<entry name>".
#pragma once

#include <cstdint>
#include <string>

#include "model/shortcut_entry.h"

namespace ts {

inline constexpr std::u16string_view kClickCountKey = u"ClickCount";
inline constexpr std::u16string_view kClickDaysKey = u"ClickDays";

// Seconds since 1999-12-31 00:00:00 local time, modulo 2^32; 0 when the local date is invalid.
uint32_t GetUsageTime();

// Days of the proleptic Gregorian calendar, 0001-01-01 being day 1. False (and 0) for a date
// outside 0001-01-01 to 9999-12-31 or one that does not exist.
bool DayNumber(int year, int month, int day, uint32_t& number);

// The value name of the entry in both keys, at most 259 characters.
std::u16string UsageKey(const CShortcutEntry& entry);
// The same for the entry under another name.
std::u16string UsageKey(const CShortcutEntry& entry, std::u16string_view name);

// Reads the entry's figures; an entry without a name or a path is never counted and keeps 0.
void LoadUsage(CShortcutEntry& entry);
void SaveUsage(CShortcutEntry& entry);

// Counts a start of the entry and stores its figures. When its group is ordered by use, the group
// is sorted again, the selection moves with the entry (PlaceSelection) and orderChanged is set.
void RecordLaunch(CShortcutEntry& entry, bool& orderChanged);

}  // namespace ts
