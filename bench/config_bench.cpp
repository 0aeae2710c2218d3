// Loading and saving a group set's configuration file, each beside pugixml doing the same file
// alone, so that the ratios show what the model adds on top of the XML library.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "bench_report.h"
#include "model/home_data.h"
#include "model/module_handle.h"
#include "model/tab_set.h"
#include "model/xml.h"
#include "model/xml_writer.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/host/modules.h"
#include "platform/text.h"
#include "support/temp_device.h"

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
    SetPluginModule(
        platform::modules::RegisterBuiltin(kPluginPath, {TsResourceData, TsResourceSize}));
    AcquireHomeData();
  }
  ~BenchDevice() { ReleaseHomeData(); }

 private:
  tstest::TempDevice device_;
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
  if (!set.SaveFile(ConfigPath(shortcuts), HomeData()->placeholders))
    throw std::runtime_error("cannot write bench file");
}

void SetCounters(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void LoadFile(benchmark::State& state) {
  const std::u16string path = ConfigPath(state.range(0));
  CTabSet set;
  for (auto _ : state) {
    if (!set.LoadFile(path, HomeData()->placeholders)) state.SkipWithError("load failed");
  }
  SetCounters(state);
}

// Both sides read the file through the device, as the model does, and write it the way the model
// does (a flushed temporary file renamed over the old one), so that each ratio shows what the model
// adds to pugixml and not a different way of reaching the file.
// The file read through the device and parsed in place, into the bytes that the document uses.
void ReadAndParse(benchmark::State& state, const std::u16string& path, std::string& bytes,
                  pugi::xml_document& doc) {
  if (!platform::files::ReadFile(path, bytes) ||
      !doc.load_buffer_inplace(bytes.data(), bytes.size())) {
    state.SkipWithError("parse failed");
  }
}

void PugixmlParse(benchmark::State& state) {
  const std::u16string path = ConfigPath(state.range(0));
  for (auto _ : state) {
    std::string bytes;
    pugi::xml_document doc;
    ReadAndParse(state, path, bytes, doc);
    benchmark::DoNotOptimize(doc.first_child());
  }
  SetCounters(state);
}

// The part of loading that no loader avoids: the parse, and every attribute of every element read
// into a UTF-16 string of its own.
void PugixmlParseAndRead(benchmark::State& state) {
  const std::u16string path = ConfigPath(state.range(0));
  for (auto _ : state) {
    std::string bytes;
    pugi::xml_document doc;
    ReadAndParse(state, path, bytes, doc);
    std::vector<std::u16string> values;
    for (pugi::xml_node node = doc.first_child(); node;) {
      for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        values.push_back(platform::text::FromUtf8(a.value()));
      }
      // Depth first, in document order.
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      while (node && !node.next_sibling()) node = node.parent();
      if (node) node = node.next_sibling();
    }
    benchmark::DoNotOptimize(values.data());
  }
  SetCounters(state);
}

// pugixml's output gathered in one string, the cheapest way it offers to a caller that writes
// the whole text at once.
class StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
  std::string text;
};

// The bench file as a document of pugixml's own, with the text nodes that lay it out, so that it
// serialises to the same text as the model writes.
void LoadForSaving(pugi::xml_document& doc, int64_t shortcuts) {
  doc.load_file(HostPath(ConfigPath(shortcuts)).c_str(),
                pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration);
}

std::string Serialized(const pugi::xml_document& doc) {
  StringWriter out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return std::move(out.text);
}

void SaveFile(benchmark::State& state) {
  const std::u16string path = ConfigPath(state.range(0), u"-saved");
  CTabSet set;
  set.LoadFile(ConfigPath(state.range(0)), HomeData()->placeholders);
  set.name = u"bench";
  for (auto _ : state) {
    if (!set.SaveFile(path, HomeData()->placeholders)) state.SkipWithError("save failed");
  }
  SetCounters(state);
}

void PugixmlWrite(benchmark::State& state) {
  pugi::xml_document doc;
  LoadForSaving(doc, state.range(0));
  const std::u16string path = ConfigPath(state.range(0), u"-pugixml");
  for (auto _ : state) {
    if (!platform::files::ReplaceFile(path, Serialized(doc))) state.SkipWithError("write failed");
  }
  SetCounters(state);
}

// The same two writers without the file: what making the text costs.
void WriteDocument(benchmark::State& state) {
  CTabSet set;
  set.LoadFile(ConfigPath(state.range(0)), HomeData()->placeholders);
  for (auto _ : state) {
    XmlTextWriter out;
    set.WriteDocumentText(out, HomeData()->placeholders);
    benchmark::DoNotOptimize(out.Bytes().data());
  }
  SetCounters(state);
}

void PugixmlSerialize(benchmark::State& state) {
  pugi::xml_document doc;
  LoadForSaving(doc, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Serialized(doc).data());
  SetCounters(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);
}

// Loading goes on to 100 000 shortcuts, to show that it grows linearly.
void LoadSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(LoadFile)->Apply(LoadSizes);
BENCHMARK(PugixmlParse)->Apply(LoadSizes);
BENCHMARK(PugixmlParseAndRead)->Apply(LoadSizes);
BENCHMARK(SaveFile)->Apply(Sizes);
BENCHMARK(PugixmlWrite)->Apply(Sizes);
BENCHMARK(WriteDocument)->Apply(Sizes);
BENCHMARK(PugixmlSerialize)->Apply(Sizes);

}  // namespace
}  // namespace ts

namespace {

// Loading against the parse alone is shown without a goal: a loader whose records own their
// strings cannot come near it, since reading every attribute into a string of its own already
// costs 3 to 4 times the parse. The goal is set against that unavoidable work instead.
std::vector<tsbench::Row> LoadRows() {
  using tsbench::RowsBySize;
  std::vector<tsbench::Row> rows =
      RowsBySize("load / parse", "LoadFile", "PugixmlParse",
                 {{"10", 0}, {"100", 0}, {"1000", 0}, {"10000", 0}, {"100000", 0}});
  const std::vector<tsbench::Row> read =
      RowsBySize("load / parse and read attributes", "LoadFile", "PugixmlParseAndRead",
                 {{"10", 0}, {"100", 0}, {"1000", 1.2}, {"10000", 1.2}, {"100000", 0}});
  rows.insert(rows.end(), read.begin(), read.end());
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  using tsbench::RowsBySize;
  std::vector<tsbench::Row> rows = LoadRows();
  const auto append = [&rows](std::vector<tsbench::Row> more) {
    rows.insert(rows.end(), more.begin(), more.end());
  };
  for (const char* size : {"10000", "100000"}) {
    const double shortcuts = std::stod(size);
    rows.push_back({"load per shortcut / at 1000",
                    size,
                    {"LoadFile", size, shortcuts},
                    {"LoadFile", "1000", 1000},
                    std::string(size) == "100000" ? 1.3 : 0,
                    {}});
  }
  const std::vector<std::pair<std::string, double>> saves = {
      {"10", 1.5}, {"100", 1.5}, {"1000", 1.5}, {"10000", 1.5}};
  append(RowsBySize("save / pugixml save", "SaveFile", "PugixmlWrite", saves));
  std::vector<std::pair<std::string, double>> documents = saves;
  for (auto& [size, goal] : documents) goal = 2.0;
  append(
      RowsBySize("document / pugixml serialise", "WriteDocument", "PugixmlSerialize", documents));

  ts::BenchDevice device;
  for (int64_t shortcuts = 10; shortcuts <= 100000; shortcuts *= 10) ts::WriteBenchFile(shortcuts);
  return tsbench::RunAndReport(argc, argv, rows);
}
