// The shortcut engine's two costly paths, each beside the platform doing the bare part of the same
// work, so that the ratios show what the engine adds: listing a folder shortcut (beside the
// device's find functions alone) and recording a launch with its re-sort (beside two registry
// writes).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/entries.h"
#include "engine/ordering.h"
#include "engine/refresh.h"
#include "engine/usage.h"
#include "model/home_data.h"
#include "model/module_handle.h"
#include "model/tab.h"
#include "model/tab_set.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/text.h"

extern "C" const unsigned char TsResourceData[];
extern "C" const uint32_t TsResourceSize;

namespace ts {
namespace {

constexpr std::u16string_view kPluginPath = u"\\Program Files\\Tamsel\\TamselShortcut.dll";
constexpr std::u16string_view kBenchFolder = u"\\My Documents\\Bench";

// A device of its own in a temporary folder, with the plugin's module and the home data in place.
class BenchDevice {
 public:
  BenchDevice() {
    std::string folder = (std::filesystem::temp_directory_path() / "tsbench-XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("no temporary folder");
    folder_ = folder;
    std::string error;
    if (!platform::device::Create(folder_, platform::device::StockConfig(), true, &error) ||
        !platform::device::Open(folder_, &error)) {
      throw std::runtime_error("device: " + error);
    }
    SetPluginModule(
        platform::modules::RegisterBuiltin(kPluginPath, {TsResourceData, TsResourceSize}));
    AcquireHomeData();
  }
  ~BenchDevice() {
    ReleaseHomeData();
    platform::device::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  BenchDevice(const BenchDevice&) = delete;
  BenchDevice& operator=(const BenchDevice&) = delete;

 private:
  std::filesystem::path folder_;
};

std::u16string Number(int64_t n) { return platform::text::FromUtf8(std::to_string(n)); }

// The folder with n shortcut files, written on the host directly: the device's own writes would
// cost more than the benchmark itself at 100 000 files.
void FillFolder(int64_t n) {
  const std::filesystem::path folder = *platform::device::HostPath(kBenchFolder);
  std::filesystem::create_directories(folder);
  for (int64_t i = 0; i < n; ++i) {
    std::ofstream(folder / ("Program " + std::to_string(i) + ".lnk"))
        << "22#\\Windows\\calendar.exe";
  }
}

// The entries go out of the group's list first: clearing a record removes each of its entries from
// the group's list one by one, which is not what is measured here.
void DropEntries(CShortcutInfo& record) {
  record.group->entries.Clear();
  ClearEntries(record);
}

void BM_ExpandFolder(benchmark::State& state) {
  BenchDevice device;
  FillFolder(state.range(0));
  CTabSet set;
  set.name = u"data";
  CTab& group = set.AddGroup();
  group.caption = u"Main";
  CShortcutInfo& record = group.AddRecord();
  record.kind = kShortcutDir;
  record.target = kBenchFolder;
  for (auto _ : state) {
    state.PauseTiming();
    DropEntries(record);
    state.ResumeTiming();
    BuildEntries(record);
  }
  if (record.entries.Count() != state.range(0)) state.SkipWithError("entries missing");
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  DropEntries(record);
}

void BM_ListFolderWithFindFunctions(benchmark::State& state) {
  BenchDevice device;
  FillFolder(state.range(0));
  const std::u16string pattern = std::u16string(kBenchFolder) + u"\\*.lnk";
  int64_t found = 0;
  for (auto _ : state) {
    found = 0;
    platform::files::FindData data;
    std::optional<platform::files::Finder> finder = platform::files::Finder::First(pattern, data);
    while (finder) {
      if ((data.attributes & (platform::files::kAttrHidden | platform::files::kAttrDirectory)) ==
          0) {
        benchmark::DoNotOptimize(data.name.data());
        ++found;
      }
      if (!finder->Next(data)) break;
    }
  }
  if (found != state.range(0)) state.SkipWithError("files missing");
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ExpandFolder)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ListFolderWithFindFunctions)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A group of n counted file entries ordered by last use.
void FillGroup(CTab& group, int64_t n) {
  group.caption = u"Main";
  group.sort = kSortRecent;
  for (int64_t i = 0; i < n; ++i) {
    CShortcutInfo& record = group.AddRecord();
    record.target = u"\\Windows\\program" + Number(i) + u".exe";
  }
  RefreshGroup(group);
  for (CShortcutEntry* entry : group.entries) entry->name = entry->path;
}

// Every launch moves the least recent entry to the front, so that the sort has the most to do.
void BM_RecordLaunch(benchmark::State& state) {
  BenchDevice device;
  CTabSet set;
  set.name = u"data";
  CTab& group = set.AddGroup();
  FillGroup(group, state.range(0));
  for (auto _ : state) {
    group.selectedItem = group.entries.Count() - 1;
    bool orderChanged = false;
    RecordLaunch(*group.entries.Last(), orderChanged);
    benchmark::DoNotOptimize(orderChanged);
  }
  state.SetComplexityN(state.range(0));
}

// The sort of a launch alone, without its registry writes.
void BM_SortGroupAfterLaunch(benchmark::State& state) {
  BenchDevice device;
  CTabSet set;
  CTab& group = set.AddGroup();
  FillGroup(group, state.range(0));
  uint32_t now = 0;
  for (auto _ : state) {
    group.selectedItem = group.entries.Count() - 1;
    group.entries.Last()->lastUse = ++now;
    SortGroup(group, true);
  }
  state.SetComplexityN(state.range(0));
}

void BM_TwoRegistryWrites(benchmark::State& state) {
  BenchDevice device;
  const CHomeRegistry& registry = HomeData()->registry;
  uint32_t n = 0;
  for (auto _ : state) {
    registry.WriteNumber(kClickCountKey, u"data.Main.Program", ++n);
    registry.WriteNumber(kClickDaysKey, u"data.Main.Program", n);
  }
}

BENCHMARK(BM_RecordLaunch)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BM_SortGroupAfterLaunch)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BM_TwoRegistryWrites)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ts

BENCHMARK_MAIN();
