#include "engine/usage_reader.h"

#include <algorithm>

#include "engine/entries.h"
#include "engine/usage.h"
#include "model/home_data.h"
#include "model/strings.h"
#include "model/tab.h"
#include "model/tab_set.h"
#include "platform/text.h"

namespace ts {

UsageReader::Figures::Figures(std::u16string_view subKey) {
  const CHomeData* home = HomeData();
  if (!home) return;
  const auto key = home->registry.OpenKey(subKey);
  if (!key) return;
  for (const auto& [name, value] : key->Values()) {
    if (value.type != platform::registry::Type::Dword || value.data.size() != sizeof(uint32_t)) {
      continue;
    }
    const std::vector<uint8_t>& d = value.data;
    numbers.emplace(platform::text::Upper(name),
                    d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24);
    if (name.size() < lengths.size()) lengths.set(name.size());
  }
}

void UsageReader::Figures::Read(const std::u16string& upper, uint32_t& number) const {
  if (const auto found = numbers.find(upper); found != numbers.end()) number = found->second;
}

UsageReader::UsageReader() : counts_(kClickCountKey), times_(kClickDaysKey) {}

bool UsageReader::MayHold(const CShortcutEntry& entry) const {
  if (counts_.numbers.empty() && times_.numbers.empty()) return false;
  std::u16string_view last = entry.path;
  if (last.ends_with(u'\\')) last.remove_suffix(1);
  last = last.substr(last.find_last_of(u'\\') + 1);
  constexpr std::u16string_view kShortcutExtension = u".lnk";
  std::u16string_view shortened = last;
  if (shortened.size() > kShortcutExtension.size() &&
      EqualNoCase(shortened.substr(shortened.size() - kShortcutExtension.size()),
                  kShortcutExtension)) {
    shortened.remove_suffix(kShortcutExtension.size());
  }
  // Keys are cut to kMaxPathLength, as UsageKey cuts them.
  const size_t prefix = entry.group->set->name.size() + entry.group->caption.size() + 2;
  for (const std::u16string_view name : {last, shortened}) {
    const size_t length = std::min(prefix + name.size(), kMaxPathLength);
    if (!counts_.MayHoldLength(length) && !times_.MayHoldLength(length)) continue;
    const std::u16string upper = platform::text::Upper(UsageKey(entry, name));
    if (counts_.Holds(upper) || times_.Holds(upper)) return true;
  }
  return false;
}

void UsageReader::Load(CShortcutEntry& entry) const {
  if (entry.path.empty() || entry.name.empty()) return;
  entry.clickCount = 0;
  entry.lastUse = 0;
  // Most folders' files were never started: no usage key to build then.
  if (counts_.numbers.empty() && times_.numbers.empty()) return;
  const std::u16string key = UsageKey(entry);
  const std::u16string upper = platform::text::Upper(key);
  uint32_t count = 0;
  counts_.Read(upper, count);
  entry.clickCount = static_cast<int32_t>(count);
  times_.Read(upper, entry.lastUse);
}

}  // namespace ts
