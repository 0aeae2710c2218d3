#include "model/home_data.h"

#include <memory>

#include "model/module_handle.h"
#include "model/owned_list.h"
#include "model/strings.h"
#include "platform/modules.h"
#include "platform/system.h"

namespace ts {

namespace {

std::unique_ptr<CHomeData> homeData;

constexpr uint32_t kConfirmLaunchString = 101;
constexpr uint32_t kNewGroupCaptionString = 104;
// The string buffers hold this much, terminator included.
constexpr size_t kStringCapacity = 2048;

// These live outside CHomeData, so references to them outlast it; the next creation assigns them
// anew.
std::u16string confirmLaunchText;
std::u16string newGroupCaption;

std::u16string LoadModuleString(uint32_t id) {
  platform::modules::Module* module = PluginModule();
  if (!module) return {};
  std::u16string text = platform::modules::LoadString(module, id);
  if (text.size() >= kStringCapacity) text.resize(kStringCapacity - 1);
  return text;
}

// The module path up to its last backslash; a backslash in the first place does not count, so a
// path with no other stays whole.
std::u16string FolderOf(std::u16string path) {
  // "\Windows\a.dll" becomes "\Windows", while "\a.dll" has its only backslash at 0 and is kept
  // whole.
  const size_t slash = path.find_last_of(u'\\');
  if (slash != std::u16string::npos && slash > 0) path.resize(slash);
  return path;
}

}  // namespace

CHomeData::CHomeData() : placeholders(PlaceholderTable::FromDevice()) {
  using platform::system::GetMetric;
  using platform::system::Metric;
  const int width = GetMetric(Metric::ScreenWidth);
  isQvga = width == 240 || width == 320;
  iconWidth = GetMetric(Metric::IconWidth);
  smallIconWidth = GetMetric(Metric::SmallIconWidth);
  tabHeight = isQvga ? 22 : 17;
  smallRowHeight = isQvga ? 27 : 19;
  largeRowHeight = isQvga ? 48 : 35;
  captionHeight = isQvga ? 20 : 15;
  bottomMargin = isQvga ? 3 : 2;
  tabGap = isQvga ? 3 : 2;
  iconSpacing = isQvga ? 3 : 2;

  // Without a module the folder stays empty, and GetConfigPath then builds paths such as
  // "\name.xml".
  if (platform::modules::Module* module = PluginModule()) {
    moduleFolder = FolderOf(platform::modules::FileName(module));
  }
  BuildCommandTable(commands);
  confirmLaunchText = LoadModuleString(kConfirmLaunchString);
  newGroupCaption = LoadModuleString(kNewGroupCaptionString);
}

CHomeData::~CHomeData() {
  DeleteItemsFirstToLast(tabSets);
  DeleteItemsFirstToLast(commands);
}

HRESULT CHomeData::Load(IStream* stream) {
  int32_t count = 0;
  if (FAILED(CPersistent::Load(stream)) || FAILED(ReadCount(stream, count))) return E_FAIL;
  for (int32_t i = 0; i < count; ++i) {
    std::u16string name;
    if (FAILED(ReadString(stream, name))) return E_FAIL;
    // A name that is already loaded finds its set, so duplicates in the stream add nothing.
    GetTabSet(name);
  }
  return S_OK;
}

HRESULT CHomeData::Save(IStream* stream) {
  if (FAILED(CPersistent::Save(stream)) || FAILED(WriteCount(stream, tabSets.Count()))) {
    return E_FAIL;
  }
  for (const CTabSet* set : tabSets) {
    if (FAILED(WriteString(stream, set->name))) return E_FAIL;
  }
  return S_OK;
}

CTabSet* CHomeData::FindTabSet(std::u16string_view name) const {
  for (CTabSet* set : tabSets) {
    if (set->name == name) return set;
  }
  return nullptr;
}

CTabSet& CHomeData::GetTabSet(std::u16string_view name) {
  if (CTabSet* found = FindTabSet(name)) return *found;
  auto set = std::make_unique<CTabSet>();
  set->name = name;
  if (std::optional<std::u16string> path = GetConfigPath(name, true))
    set->LoadFile(*path, placeholders);
  return AdoptItem(tabSets, std::move(set));
}

std::optional<std::u16string> CHomeData::GetConfigPath(std::u16string_view name,
                                                       bool mustExist) const {
  if (!IsSafeTabSetName(name)) return std::nullopt;
  std::u16string path = moduleFolder + u'\\' + std::u16string(name) + u".xml";
  // With no "work.xml", the name "work" gives "<folder>\default.xml"; whether that file exists is
  // not checked here.
  if (mustExist && !FileExists(path)) path = moduleFolder + u"\\default.xml";
  return path;
}

CHomeData* HomeData() { return homeData.get(); }

void AcquireHomeData() {
  if (homeData) {
    ++homeData->refCount;
  } else {
    // refCount starts at 1 and so already counts this first holder. The pointer is assigned after
    // the constructor ends, so HomeData() is still null while it runs.
    homeData = std::make_unique<CHomeData>();
  }
}

void ReleaseHomeData() {
  // After two acquires the count is 2: the first release leaves 1, the second reaches 0 and
  // deletes. A release with no home data does nothing.
  if (homeData && --homeData->refCount < 1) homeData.reset();
}

const std::u16string& ConfirmLaunchText() { return confirmLaunchText; }

const std::u16string& NewGroupCaption() { return newGroupCaption; }

}  // namespace ts
