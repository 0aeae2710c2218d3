/*
 * Joins two registry keys into one sorted JSON list. ReadUsage lets the counts decide which names
 * appear and looks up each name's time in the second key; UsageReport then splits the names and
 * turns the seconds into text. Nothing is kept between calls, so each report reads the registry
 * afresh.
 */
#include "emulator/serve/usage_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "platform/text.h"

namespace tsemu {

namespace {

using platform::registry::Key;
using platform::registry::Root;
using platform::registry::Status;

constexpr std::u16string_view kClickCountKey = u"\\Software\\Tamsel\\Shortcut\\ClickCount";
constexpr std::u16string_view kClickDaysKey = u"\\Software\\Tamsel\\Shortcut\\ClickDays";

struct Usage {
  std::u16string name;
  uint32_t count = 0;
  uint32_t lastUsed = 0;
};

uint32_t DwordOr0(const std::optional<Key>& key, std::u16string_view name) {
  uint32_t value = 0;
  if (!key || key->GetDword(name, value) != Status::Ok) return 0;
  return value;
}

std::vector<Usage> ReadUsage() {
  const std::optional<Key> counts = Key::Open(Root::CurrentUser, kClickCountKey);
  if (!counts) return {};
  // This key may be missing: the times are then 0 and come out as empty text, while the counts
  // still show.
  const std::optional<Key> days = Key::Open(Root::CurrentUser, kClickDaysKey);
  std::vector<Usage> usage;
  for (std::u16string& name : counts->ValueNames()) {
    uint32_t count = 0;
    if (counts->GetDword(name, count) != Status::Ok) continue;  // not the band's figure
    const uint32_t lastUsed = DwordOr0(days, name);
    // The name is moved away here, so the lookup of its time has to come before.
    usage.push_back({std::move(name), count, lastUsed});
  }
  std::sort(usage.begin(), usage.end(), [](const Usage& a, const Usage& b) {
    // Equal counts fall back to the name, so that their order does not change from one report to
    // the next.
    return a.count != b.count ? a.count > b.count : a.name < b.name;
  });
  return usage;
}

// The band names a figure "SET.GROUP.SHORTCUT" after its group set, the group's caption and the
// shortcut's name; a caption with a dot in it cannot be told apart, so the name keeps the rest.
std::pair<std::string, std::string> GroupAndShortcut(const std::string& name) {
  // "data.Main.Calendar" has its dots at 4 and 9, which gives "Main" and "Calendar";
  // "data.Calendar" has one dot and gives an empty group.
  const size_t set = name.find('.');
  if (set == std::string::npos) return {"", name};
  const size_t group = name.find('.', set + 1);
  if (group == std::string::npos) return {"", name.substr(set + 1)};
  return {name.substr(set + 1, group - set - 1), name.substr(group + 1)};
}

}  // namespace

std::string UsageTimeText(uint32_t seconds) {
  using namespace std::chrono;
  if (seconds == 0) return "";
  // 90061 seconds are one day, one hour, one minute and one second, so 2000-01-01T01:01:01. The
  // calendar types only do the sum; no time zone is applied. The largest uint32_t still falls in
  // 2136, so the year keeps four digits.
  const sys_seconds moment = sys_days{year{1999} / December / 31} + std::chrono::seconds{seconds};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{moment - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

nlohmann::ordered_json UsageReport() {
  nlohmann::ordered_json report = nlohmann::ordered_json::array();
  for (const Usage& usage : ReadUsage()) {
    const std::string name = platform::text::ToUtf8(usage.name);
    const auto [group, shortcut] = GroupAndShortcut(name);
    report.push_back({{"name", name},
                      {"group", group},
                      {"shortcut", shortcut},
                      {"count", usage.count},
                      {"lastUsed", UsageTimeText(usage.lastUsed)}});
  }
  return report;
}

}  // namespace tsemu
