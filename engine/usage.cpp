/*
 * Turns the local clock into a count of seconds and keeps it, with a start count, in the registry
 * for each entry. A launch raises the figures in the entry, writes them out and only then sorts
 * the group, so the order rests on the new figures. Reading and writing share one key built from
 * set name, group caption and entry name, so changing any of these leads to a different stored
 * value.
 */
#include "engine/usage.h"

#include <array>

#include "engine/entry_names.h"
#include "engine/ordering.h"
#include "engine/path_length.h"
#include "engine/row_layout.h"
#include "model/home_data.h"
#include "model/tab.h"
#include "model/tab_set.h"
#include "platform/clock.h"

namespace ts {

namespace {

constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int MonthLength(int year, int month) {
  return month == 2 && IsLeapYear(year) ? 29 : kMonthLengths[month - 1];
}

// The one gate for loading, saving and launching, so an entry that is never written is never read
// either.
bool IsCounted(CShortcutEntry& entry) { return !entry.path.empty() && !EntryName(entry).empty(); }

}  // namespace

bool DayNumber(int year, int month, int day, uint32_t& number) {
  number = 0;
  // The month is checked before MonthLength uses it as a table index.
  if (year < 1 || year >= 10000 || month < 1 || month > 12 || day < 1 ||
      day > MonthLength(year, month)) {
    return false;
  }
  const uint32_t before = static_cast<uint32_t>(year - 1);
  // For 1999-12-31, before is 1998: 729270 + 499 - 19 + 4 = 729754, and 334 days of earlier months
  // plus 31 make 730119.
  number = before * 365 + before / 4 - before / 100 + before / 400;
  for (int m = 1; m < month; ++m) number += MonthLength(year, m);
  number += static_cast<uint32_t>(day);
  return true;
}

uint32_t GetUsageTime() {
  const platform::clock::LocalTime now = platform::clock::GetLocalTime();
  uint32_t today = 0;
  uint32_t epoch = 0;
  if (!DayNumber(now.year, now.month, now.day, today) || !DayNumber(1999, 12, 31, epoch)) return 0;
  const uint32_t days = today - epoch;
  // 2000-01-01 00:01:05 is one day on: (24 * 60 + 1) * 60 + 5 = 86465.
  return ((days * 24 + static_cast<uint32_t>(now.hour)) * 60 + static_cast<uint32_t>(now.minute)) *
             60 +
         static_cast<uint32_t>(now.second);
}

std::u16string UsageKey(const CShortcutEntry& entry) { return UsageKey(entry, entry.name); }

std::u16string UsageKey(const CShortcutEntry& entry, std::u16string_view name) {
  std::u16string key = entry.group->set->name;
  key.append(1, u'.').append(entry.group->caption).append(1, u'.').append(name);
  if (key.size() > kMaxPathLength) key.resize(kMaxPathLength);
  return key;
}

void LoadUsage(CShortcutEntry& entry) {
  const CHomeData* home = HomeData();
  if (!IsCounted(entry) || !home) return;
  // Cleared first, so a count that cannot be read ends as 0 and not as an older figure.
  entry.clickCount = 0;
  entry.lastUse = 0;
  const std::u16string key = UsageKey(entry);
  uint32_t count = 0;
  if (home->registry.ReadNumber(kClickCountKey, key, count)) {
    entry.clickCount = static_cast<int32_t>(count);
  }
  home->registry.ReadNumber(kClickDaysKey, key, entry.lastUse);
}

void SaveUsage(CShortcutEntry& entry) {
  const CHomeData* home = HomeData();
  if (!IsCounted(entry) || !home) return;
  const std::u16string key = UsageKey(entry);
  // Both figures go in one transaction: a launch costs one commit, and they never disagree.
  const CHomeRegistry::NumberWrite writes[] = {
      {kClickCountKey, key, static_cast<uint32_t>(entry.clickCount)},
      {kClickDaysKey, key, entry.lastUse}};
  home->registry.WriteNumbers(writes);
}

void RecordLaunch(CShortcutEntry& entry, bool& orderChanged) {
  if (!IsCounted(entry)) return;
  // The count wraps as the device's 32-bit arithmetic does.
  entry.clickCount = static_cast<int32_t>(static_cast<uint32_t>(entry.clickCount) + 1);
  entry.lastUse = GetUsageTime();
  SaveUsage(entry);
  // Relies on the numeric order of the sort modes: kSortRecent and every value above it count as
  // ordered by use.
  orderChanged = entry.group->EffectiveSort() >= kSortRecent;
  if (!orderChanged) return;
  CTab& group = *entry.group;
  SortGroup(group, true);
  // The started entry is the selected one wherever the order put it, and its row shows it so.
  group.selectedItem = group.entries.IndexOf(&entry);
  // Must follow the new selectedItem, from which the row and column are worked out.
  PlaceSelection(group);
}

}  // namespace ts
