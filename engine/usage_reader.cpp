#include "engine/usage_reader.h"

#include "engine/usage.h"
#include "model/home_data.h"
#include "platform/text.h"

namespace ts {

UsageReader::Figures::Figures(std::u16string_view subKey) {
  const CHomeData* home = HomeData();
  if (home) key = home->registry.OpenKey(subKey);
  if (!key) return;
  for (const std::u16string& name : key->ValueNames()) names.insert(platform::text::Upper(name));
}

void UsageReader::Figures::Read(std::u16string_view name, uint32_t& number) const {
  if (!key || !names.contains(platform::text::Upper(name))) return;
  uint32_t stored = 0;
  if (key->GetDword(name, stored) == platform::registry::Status::Ok) number = stored;
}

UsageReader::UsageReader() : counts_(kClickCountKey), times_(kClickDaysKey) {}

void UsageReader::Load(CShortcutEntry& entry) const {
  if (entry.path.empty() || entry.name.empty()) return;
  const std::u16string key = UsageKey(entry);
  uint32_t count = 0;
  counts_.Read(key, count);
  entry.clickCount = static_cast<int32_t>(count);
  entry.lastUse = 0;
  times_.Read(key, entry.lastUse);
}

}  // namespace ts
