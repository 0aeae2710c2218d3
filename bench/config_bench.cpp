// Loading and saving a group set's configuration file, each beside pugixml doing the same file
// alone, so that the ratios show what the model adds on top of the XML library.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>

#include "model/home_data.h"
#include "model/module_handle.h"
#include "model/tab_set.h"
#include "model/xml.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/text.h"

extern "C" const unsigned char TsResourceData[];
extern "C" const uint32_t TsResourceSize;

namespace ts {
namespace {

constexpr std::u16string_view kPluginPath = u"\\Program Files\\Tamsel\\TamselShortcut.dll";
constexpr int kShortcutsPerGroup = 20;

// A device of its own in a temporary folder, with the plugin's module and the home data in place,
// so that targets go through the placeholder table as they do on the phone.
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

 private:
  std::filesystem::path folder_;
};

std::u16string ConfigPath(int64_t shortcuts, std::u16string_view suffix = u"") {
  return u"\\Program Files\\Tamsel\\bench" + platform::text::FromUtf8(std::to_string(shortcuts)) +
         std::u16string(suffix) + u".xml";
}

std::string HostPath(std::u16string_view devicePath) {
  return platform::device::HostPath(devicePath)->string();
}

std::u16string Number(int64_t n) { return platform::text::FromUtf8(std::to_string(n)); }

// Groups of twenty, cycling through files, folders and commands with the options they use.
void FillSet(CTabSet& set, int64_t shortcuts) {
  set.name = u"bench";
  CTab* group = nullptr;
  for (int64_t i = 0; i < shortcuts; ++i) {
    if (i % kShortcutsPerGroup == 0) {
      group = &set.AddGroup();
      group->caption = u"Group " + Number(i / kShortcutsPerGroup);
    }
    CShortcutInfo& record = group->AddRecord();
    switch (i % 3) {
      case 0:
        record.target = u"\\Windows\\Program " + Number(i) + u".exe";
        record.args = u"-n " + Number(i);
        record.confirm = i % 2 == 0;
        break;
      case 1:
        record.kind = kShortcutDir;
        record.target = u"\\My Documents\\Folder " + Number(i);
        record.mask = u"*.txt";
        record.incsub = true;
        break;
      default:
        record.kind = kShortcutCmd;
        record.target = u"option";
        record.iconfile = u"\\Windows\\icons.dll";
        record.iconindex = static_cast<int32_t>(i % 7);
        break;
    }
  }
}

void WriteBenchFile(int64_t shortcuts) {
  CTabSet set;
  FillSet(set, shortcuts);
  if (!set.SaveFile(ConfigPath(shortcuts))) throw std::runtime_error("cannot write bench file");
}

void SetCounters(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void LoadFile(benchmark::State& state) {
  const std::u16string path = ConfigPath(state.range(0));
  CTabSet set;
  for (auto _ : state) {
    if (!set.LoadFile(path)) state.SkipWithError("load failed");
  }
  SetCounters(state);
}

// Both sides read the file through the device, as the model does, and write it the way the model
// does (a flushed temporary file renamed over the old one), so that each ratio shows what the model
// adds to pugixml and not a different way of reaching the file.
void PugixmlParse(benchmark::State& state) {
  const std::u16string path = ConfigPath(state.range(0));
  for (auto _ : state) {
    std::string bytes;
    pugi::xml_document doc;
    if (!platform::files::ReadFile(path, bytes) ||
        !doc.load_buffer_inplace(bytes.data(), bytes.size())) {
      state.SkipWithError("parse failed");
    }
    benchmark::DoNotOptimize(doc.first_child());
  }
  SetCounters(state);
}

void SaveFile(benchmark::State& state) {
  const std::u16string path = ConfigPath(state.range(0), u"-saved");
  CTabSet set;
  set.LoadFile(ConfigPath(state.range(0)));
  set.name = u"bench";
  for (auto _ : state) {
    if (!set.SaveFile(path)) state.SkipWithError("save failed");
  }
  SetCounters(state);
}

void PugixmlWrite(benchmark::State& state) {
  pugi::xml_document doc;
  doc.load_file(HostPath(ConfigPath(state.range(0))).c_str());
  const std::u16string path = ConfigPath(state.range(0), u"-pugixml");
  for (auto _ : state) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    if (!platform::files::ReplaceFile(path, out.str())) state.SkipWithError("write failed");
  }
  SetCounters(state);
}

// The same two writers without the file: what building and serialising the document costs.
void WriteDocument(benchmark::State& state) {
  CTabSet set;
  set.LoadFile(ConfigPath(state.range(0)));
  for (auto _ : state) {
    XmlDocument doc;
    set.WriteDocument(doc);
    benchmark::DoNotOptimize(XmlSaveText(doc));
  }
  SetCounters(state);
}

void PugixmlSerialize(benchmark::State& state) {
  pugi::xml_document doc;
  doc.load_file(HostPath(ConfigPath(state.range(0))).c_str());
  for (auto _ : state) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    benchmark::DoNotOptimize(out.str());
  }
  SetCounters(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)
      ->Range(10, 10000)
      ->Complexity(benchmark::oN)
      ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(LoadFile)->Apply(Sizes);
BENCHMARK(PugixmlParse)->Apply(Sizes);
BENCHMARK(SaveFile)->Apply(Sizes);
BENCHMARK(PugixmlWrite)->Apply(Sizes);
BENCHMARK(WriteDocument)->Apply(Sizes);
BENCHMARK(PugixmlSerialize)->Apply(Sizes);

// The console report, followed by the ratio of each model operation to its pugixml counterpart.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const size_t slash = name.find('/');
      const long size = std::stol(name.substr(slash + 1));
      times_[name.substr(0, slash)][size] = run.GetAdjustedRealTime();
      sizes_.insert(size);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%10s %12s %12s %18s\n", "shortcuts", "load/parse", "save/write",
                "document/serialize");
    for (long size : sizes_) {
      std::printf("%10ld %12s %12s %18s\n", size, Ratio("LoadFile", "PugixmlParse", size).c_str(),
                  Ratio("SaveFile", "PugixmlWrite", size).c_str(),
                  Ratio("WriteDocument", "PugixmlSerialize", size).c_str());
    }
  }

 private:
  // "-" when either benchmark did not run (a filter left it out).
  std::string Ratio(const std::string& model, const std::string& library, long size) {
    const auto& ours = times_[model];
    const auto& theirs = times_[library];
    if (!ours.count(size) || !theirs.count(size)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ours.at(size) / theirs.at(size));
    return text;
  }

  std::map<std::string, std::map<long, double>> times_;
  std::set<long> sizes_;
};

}  // namespace
}  // namespace ts

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ts::BenchDevice device;
  for (int64_t shortcuts = 10; shortcuts <= 10000; shortcuts *= 10) ts::WriteBenchFile(shortcuts);
  ts::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
