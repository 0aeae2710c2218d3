/*
 * Reads both usage keys once, at construction, and answers each Load from the two maps in memory,
 * so figures written later are not seen by an existing reader. Names are upper-cased both when
 * stored and when looked up.
 */
#include "engine/usage_reader.h"

#include <algorithm>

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
    // The size check is what allows the four bytes to be indexed below.
    if (value.type != platform::registry::Type::Dword || value.data.size() != sizeof(uint32_t)) {
      continue;
    }
    const std::vector<uint8_t>& d = value.data;
    // The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513.
    numbers.emplace(platform::text::Upper(name),
                    d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24);
  }
}

void UsageReader::Figures::Read(const std::u16string& upper, uint32_t& number) const {
  if (const auto found = numbers.find(upper); found != numbers.end()) number = found->second;
}

UsageReader::UsageReader() : counts_(kClickCountKey), times_(kClickDaysKey) {}

void UsageReader::Load(CShortcutEntry& entry) const {
  if (entry.path.empty() || entry.name.empty()) return;
  // Cleared before the early return and the lookups, so an entry with no stored value ends at 0.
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
