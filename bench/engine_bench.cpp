// The shortcut engine's two costly paths, each beside the platform doing the bare part of the same
// work, so that the ratios show what the engine adds: listing a folder shortcut (beside the
// device's find functions alone, and with usage figures beside one registry read per file),
// recording a launch with its re-sort (beside one bare SQLite transaction), and the heap of a set.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_report.h"
#include "engine/entries.h"
#include "engine/ordering.h"
#include "engine/refresh.h"
#include "engine/usage.h"
#include "model/home_data.h"
#include "model/module_handle.h"
#include "model/tab.h"
#include "model/tab_set.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/host/modules.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "support/temp_device.h"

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
    SetPluginModule(
        platform::modules::RegisterBuiltin(kPluginPath, {TsResourceData, TsResourceSize}));
    AcquireHomeData();
  }
  ~BenchDevice() { ReleaseHomeData(); }
  BenchDevice(const BenchDevice&) = delete;
  BenchDevice& operator=(const BenchDevice&) = delete;

  const std::filesystem::path& folder() const { return device_.folder(); }

 private:
  tstest::TempDevice device_;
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

// The group set "data" with the group "Main" holding one folder shortcut to the bench folder.
struct FolderSet {
  FolderSet() {
    set.name = u"data";
    CTab& group = set.AddGroup();
    group.caption = u"Main";
    record = &group.AddRecord();
    record->kind = kShortcutDir;
    record->target = kBenchFolder;
  }
  CTabSet set;
  CShortcutInfo* record;
};

void ExpandFolder(benchmark::State& state, bool started) {
  BenchDevice device;
  FillFolder(state.range(0));
  FolderSet folder;
  CShortcutInfo& record = *folder.record;
  if (started) {
    BuildEntries(record);
    for (CShortcutEntry* entry : record.entries) {
      entry->clickCount = 1;
      entry->lastUse = 1000;
      SaveUsage(*entry);
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    DropEntries(record);
    state.ResumeTiming();
    BuildEntries(record);
  }
  if (record.entries.Count() != state.range(0)) state.SkipWithError("entries missing");
  if (started && record.entries.Get(0)->clickCount != 1) state.SkipWithError("figures missing");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  DropEntries(record);
}

void BM_ExpandFolder(benchmark::State& state) { ExpandFolder(state, false); }
void BM_ExpandStartedFolder(benchmark::State& state) { ExpandFolder(state, true); }

// The device's listing; with started, every file also started once and one registry read of its
// count per file, as the least a folder of counted files costs.
void ListFolder(benchmark::State& state, bool started) {
  BenchDevice device;
  FillFolder(state.range(0));
  if (started) {
    FolderSet folder;
    BuildEntries(*folder.record);
    for (CShortcutEntry* entry : folder.record->entries) {
      entry->clickCount = 1;
      SaveUsage(*entry);
    }
    DropEntries(*folder.record);
  }
  const std::optional<platform::registry::Key> counts =
      HomeData()->registry.OpenKey(kClickCountKey);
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
        if (started) {
          std::u16string key = u"data.Main.";
          key.append(data.name, 0, data.name.size() - 4);
          uint32_t count = 0;
          if (counts->GetDword(key, count) == platform::registry::Status::Ok) ++found;
        } else {
          ++found;
        }
      }
      if (!finder->Next(data)) break;
    }
  }
  if (found != state.range(0)) state.SkipWithError("files or figures missing");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ListFolderWithFindFunctions(benchmark::State& state) { ListFolder(state, false); }
void BM_ListFolderAndReadUsage(benchmark::State& state) { ListFolder(state, true); }

void FolderSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);
}
void StartedFolderSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ExpandFolder)->Apply(FolderSizes);
BENCHMARK(BM_ListFolderWithFindFunctions)->Apply(FolderSizes);
BENCHMARK(BM_ExpandStartedFolder)->Apply(StartedFolderSizes);
BENCHMARK(BM_ListFolderAndReadUsage)->Apply(StartedFolderSizes);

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

// The same two values written in one transaction straight with SQLite, on a connection of its own
// to the device's registry, the keys' rows found beforehand.
void BM_BareTransaction(benchmark::State& state) {
  BenchDevice device;
  const CHomeRegistry& registry = HomeData()->registry;
  registry.WriteNumber(kClickCountKey, u"data.Main.Program", 0);
  registry.WriteNumber(kClickDaysKey, u"data.Main.Program", 0);
  sqlite3* db = nullptr;
  if (sqlite3_open((device.folder() / "registry.db").c_str(), &db) != SQLITE_OK) {
    state.SkipWithError("no registry");
    sqlite3_close(db);
    return;
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO key_values(key, lname, name, type, data) "
                     "SELECT id, 'data.main.program', 'data.Main.Program', 4, ? FROM keys "
                     "WHERE name = ? ON CONFLICT(key, lname) DO UPDATE SET data = excluded.data",
                     -1, &upsert, nullptr);
  uint32_t n = 0;
  for (auto _ : state) {
    ++n;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const char* key : {"ClickCount", "ClickDays"}) {
      sqlite3_bind_blob(upsert, 1, &n, sizeof n, SQLITE_TRANSIENT);
      sqlite3_bind_text(upsert, 2, key, -1, SQLITE_STATIC);
      if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("write failed");
      sqlite3_reset(upsert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  uint32_t stored = 0;
  registry.ReadNumber(kClickCountKey, u"data.Main.Program", stored);
  if (stored != n) state.SkipWithError("the bare writes did not land");
}

BENCHMARK(BM_RecordLaunch)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortGroupAfterLaunch)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTransaction)->Unit(benchmark::kMicrosecond);

// The heap that a group set of 1 000 file shortcuts takes once loaded and every group refreshed,
// its entries built, as the band holds it.
void BM_HeapOf1000Shortcuts(benchmark::State& state) {
  BenchDevice device;
  CTabSet written;
  written.name = u"data";
  for (int g = 0; g < 50; ++g) {
    CTab& group = written.AddGroup();
    group.caption = u"Group " + Number(g);
    for (int i = 0; i < 20; ++i) {
      group.AddRecord().target = u"\\Windows\\program" + Number(g * 20 + i) + u".exe";
    }
  }
  const std::u16string path = u"\\Program Files\\Tamsel\\heap.xml";
  if (!written.SaveFile(path, HomeData()->placeholders)) state.SkipWithError("cannot write");
  double megabytes = 0;
  int64_t entries = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    auto set = std::make_unique<CTabSet>();
    set->LoadFile(path, HomeData()->placeholders);
    // Every group's entries, as once each group has been shown.
    for (CTab* group : set->groups) RefreshGroup(*group);
    megabytes = static_cast<double>(mallinfo2().uordblks - before) / (1024 * 1024);
    state.PauseTiming();
    entries = 0;
    for (const CTab* group : set->groups) entries += group->entries.Count();
    set.reset();
    state.ResumeTiming();
  }
  if (entries != 1000) state.SkipWithError("entries missing");
  state.counters["heap_MB"] = megabytes;
}

BENCHMARK(BM_HeapOf1000Shortcuts)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ts

int main(int argc, char** argv) {
  using tsbench::RowsBySize;
  std::vector<tsbench::Row> rows;
  const auto append = [&rows](std::vector<tsbench::Row> more) {
    rows.insert(rows.end(), more.begin(), more.end());
  };
  append(RowsBySize("folder expansion / listing", "BM_ExpandFolder",
                    "BM_ListFolderWithFindFunctions",
                    {{"100", 1.3}, {"1000", 1.3}, {"10000", 1.3}, {"100000", 1.3}}));
  append(RowsBySize("started folder / listing and reads", "BM_ExpandStartedFolder",
                    "BM_ListFolderAndReadUsage", {{"100", 1.5}, {"1000", 1.5}, {"10000", 1.5}}));
  for (const char* size : {"10", "100", "1000"}) {
    rows.push_back({"launch / bare transaction",
                    size,
                    {"BM_RecordLaunch", size},
                    {"BM_BareTransaction", ""},
                    std::string(size) == "100" ? 1.2 : 0,
                    {}});
  }
  rows.push_back(
      {"heap of 1000 shortcuts (MB)", "1000", {"BM_HeapOf1000Shortcuts", ""}, {}, 1.0, "heap_MB"});
  return tsbench::RunAndReport(argc, argv, rows);
}
