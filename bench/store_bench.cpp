// What a full store costs the band: keys into a group with a folder shortcut ask the store's
// free space on every refresh, so their time on a store holding 10 000 files is set beside the
// same keys on an empty store, and so is the free-space question alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_report.h"
#include "engine/refresh.h"
#include "model/home_data.h"
#include "model/module_handle.h"
#include "model/tab.h"
#include "model/tab_set.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/host/modules.h"
#include "support/temp_device.h"

extern "C" const unsigned char TsResourceData[];
extern "C" const uint32_t TsResourceSize;

namespace ts {
namespace {

constexpr std::u16string_view kPluginPath = u"\\Program Files\\Tamsel\\TamselShortcut.dll";
constexpr std::u16string_view kProgramsFolder = u"\\Windows\\Start Menu\\Programs";
constexpr int kPrograms = 12;

// A device of its own whose store holds `files` files of 2 KB under \My Documents (written on
// the host, as a person copies them in), with the plugin's module and the home data in place.
class StoreDevice {
 public:
  explicit StoreDevice(int64_t files) {
    SetPluginModule(
        platform::modules::RegisterBuiltin(kPluginPath, {TsResourceData, TsResourceSize}));
    AcquireHomeData();
    const std::filesystem::path programs = *platform::device::HostPath(kProgramsFolder);
    std::filesystem::create_directories(programs);
    for (int i = 0; i < kPrograms; ++i) {
      std::ofstream(programs / ("Program " + std::to_string(i) + ".lnk"))
          << "22#\\Windows\\calendar.exe";
    }
    const std::filesystem::path documents = *platform::device::HostPath(u"\\My Documents\\Many");
    std::filesystem::create_directories(documents);
    const std::string content(2048, 'x');
    for (int64_t i = 0; i < files; ++i) {
      std::ofstream(documents / ("File " + std::to_string(i) + ".txt")) << content;
    }
  }
  ~StoreDevice() { ReleaseHomeData(); }
  StoreDevice(const StoreDevice&) = delete;
  StoreDevice& operator=(const StoreDevice&) = delete;

 private:
  tstest::TempDevice device_;
};

// The group set "data": "Tools" with one file, then "Programs" with the folder shortcut of the
// start menu's programs and their subfolders, as on the stock band.
struct ProgramsSet {
  ProgramsSet() {
    set.name = u"data";
    CTab& tools = set.AddGroup();
    tools.caption = u"Tools";
    tools.AddRecord().target = u"\\Windows\\calc.exe";
    CTab& programs = set.AddGroup();
    programs.caption = u"Programs";
    CShortcutInfo& folder = programs.AddRecord();
    folder.kind = kShortcutDir;
    folder.target = kProgramsFolder;
    folder.incsub = true;
    RefreshGroupSet(set);
  }
  CTabSet set;
};

// Each iteration is two keys of the tab strip: into the Programs group and back.
void BM_KeysIntoFolderGroup(benchmark::State& state) {
  StoreDevice device(state.range(0));
  ProgramsSet programs;
  CTabSet& set = programs.set;
  for (auto _ : state) {
    SelectGroup(set, 1);
    SelectGroup(set, 0);
  }
  SelectGroup(set, 1);
  if (set.groups.Get(1)->entries.Count() != kPrograms) state.SkipWithError("programs missing");
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_FreeSpaceQuery(benchmark::State& state) {
  StoreDevice device(state.range(0));
  uint64_t freeKB = 0;
  for (auto _ : state) {
    if (!platform::files::GetFreeSpaceKB(kProgramsFolder, freeKB)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(freeKB);
  }
  const uint64_t used = platform::device::Current().storeSizeKB - freeKB;
  if (used < static_cast<uint64_t>(state.range(0)) * 2) state.SkipWithError("files not counted");
}

BENCHMARK(BM_KeysIntoFolderGroup)->ArgName("files")->Arg(0)->Arg(10000);
BENCHMARK(BM_FreeSpaceQuery)->ArgName("files")->Arg(0)->Arg(10000);

}  // namespace
}  // namespace ts

int main(int argc, char** argv) {
  std::vector<tsbench::Row> rows;
  rows.push_back({"folder group keys: 10000 files / none",
                  "10000",
                  {"BM_KeysIntoFolderGroup", "files:10000"},
                  {"BM_KeysIntoFolderGroup", "files:0"},
                  1.2,
                  {}});
  rows.push_back({"free space: 10000 files / none",
                  "10000",
                  {"BM_FreeSpaceQuery", "files:10000"},
                  {"BM_FreeSpaceQuery", "files:0"},
                  1.2,
                  {}});
  return tsbench::RunAndReport(argc, argv, rows);
}
