/*
 * Hands out group sets from the process's home data and puts each newly loaded one through the
 * same preparation, whether it came by name or from a stream.
 */
#include "engine/tab_sets.h"

#include <optional>
#include <string>

#include "engine/commands.h"
#include "engine/refresh.h"
#include "model/home_data.h"
#include "model/owned_list.h"

namespace ts {

namespace {

void PrepareLoadedSet(CTabSet& set) {
  // Comes first so that the refresh takes in a shortcut it adds.
  EnsureOptionCommand(set);
  RefreshGroupSet(set);
}

}  // namespace

CTabSet* GetTabSet(std::u16string_view name) {
  CHomeData* home = HomeData();
  if (!home) return nullptr;
  if (CTabSet* loaded = home->FindTabSet(name)) return loaded;
  CTabSet& set = home->GetTabSet(name);
  PrepareLoadedSet(set);
  return &set;
}

HRESULT LoadHomeData(IStream* stream) {
  CHomeData* home = HomeData();
  if (!home) return E_FAIL;
  const int32_t loadedBefore = home->tabSets.Count();
  const HRESULT result = home->Load(stream);
  // Runs whatever the result was, so sets appended before a failure are prepared too.
  for (int32_t i = loadedBefore; i < home->tabSets.Count(); ++i) {
    PrepareLoadedSet(*home->tabSets.Get(i));
  }
  return result;
}

bool SaveTabSet(const CTabSet& set) {
  const CHomeData* home = HomeData();
  if (!home) return false;
  const std::optional<std::u16string> path = home->GetConfigPath(set.name, false);
  return path && set.SaveFile(*path, home->placeholders);
}

}  // namespace ts
