#include "emulator/serve/usage_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "emulator/serve/band_groups.h"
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

// The group of the band that a figure belongs to: the one whose "SET.CAPTION." begins its name,
// the longest where captions with dots make several fit; null when the band has no such group.
const BandGroup* GroupOf(const std::string& name, const std::vector<BandGroup>& groups) {
  const BandGroup* found = nullptr;
  size_t foundLength = 0;
  for (const BandGroup& group : groups) {
    const std::string prefix = group.set + "." + group.caption + ".";
    if (prefix.size() > foundLength && name.size() > prefix.size() &&
        name.compare(0, prefix.size(), prefix) == 0) {
      found = &group;
      foundLength = prefix.size();
    }
  }
  return found;
}

// A figure of a group that is no longer on the band has no order: nothing orders by it.
nlohmann::ordered_json FigureOf(const Usage& usage, const std::string& name,
                                const BandGroup* group) {
  const auto [caption, shortcut] =
      group ? std::pair{group->caption, name.substr(group->set.size() + group->caption.size() + 2)}
            : GroupAndShortcut(name);
  return {{"name", name},
          {"group", caption},
          {"shortcut", shortcut},
          {"count", usage.count},
          {"lastUsed", UsageTimeText(usage.lastUsed)},
          {"onBand", group != nullptr},
          {"order", group ? group->order : ""}};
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

nlohmann::ordered_json UsageReport(const std::vector<BandGroup>& groups) {
  // The band's groups in its order, then what no group of it holds; each most started first.
  std::vector<nlohmann::ordered_json> byGroup(groups.size() + 1);
  for (const Usage& usage : ReadUsage()) {
    const std::string name = platform::text::ToUtf8(usage.name);
    const BandGroup* group = GroupOf(name, groups);
    byGroup[group ? group - groups.data() : groups.size()].push_back(FigureOf(usage, name, group));
  }
  nlohmann::ordered_json report = nlohmann::ordered_json::array();
  for (nlohmann::ordered_json& figures : byGroup) {
    for (nlohmann::ordered_json& figure : figures) report.push_back(std::move(figure));
  }
  return report;
}

}  // namespace tsemu
