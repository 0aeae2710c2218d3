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

void UsageReader::Figures::Read(std::u16string_view name, const std::u16string& upper,
                                uint32_t& number) const {
  if (!key || !names.contains(upper)) return;
  uint32_t stored = 0;
  if (key->GetDword(name, stored) == platform::registry::Status::Ok) number = stored;
}

UsageReader::UsageReader() : counts_(kClickCountKey), times_(kClickDaysKey) {}

void UsageReader::Load(CShortcutEntry& entry) const {
  if (entry.path.empty() || entry.name.empty()) return;
  entry.clickCount = 0;
  entry.lastUse = 0;
  // Most folders' files were never started: no usage key to build then.
  if (counts_.names.empty() && times_.names.empty()) return;
  const std::u16string key = UsageKey(entry);
  const std::u16string upper = platform::text::Upper(key);
  uint32_t count = 0;
  counts_.Read(key, upper, count);
  entry.clickCount = static_cast<int32_t>(count);
  times_.Read(key, upper, entry.lastUse);
}

}  // namespace ts
