// A large configuration as a person meets it: the phone booted to its first frame with a band of
// 100 000 file shortcuts, beside the model loading the same file alone, and the band's settings
// window opened and saved on that phone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_phone.h"
#include "bench_report.h"
#include "emulator/cli/commands.h"
#include "emulator/run/keys.h"
#include "emulator/run/phone.h"
#include "model/home_data.h"
#include "model/module_handle.h"
#include "model/tab_set.h"
#include "platform/host/device.h"
#include "platform/host/modules.h"
#include "support/temp_device.h"

extern "C" const unsigned char TsResourceData[];
extern "C" const uint32_t TsResourceSize;

namespace ts {
namespace {

constexpr int kShortcuts = 100000;
constexpr char kConfigFolder[] = "fs/Program Files/Tamsel";
constexpr std::u16string_view kPluginPath = u"\\Program Files\\Tamsel\\TamselShortcut.dll";
constexpr std::u16string_view kConfigPath = u"\\Program Files\\Tamsel\\data.xml";

// The band's group set "data": the first group holds every shortcut (files in the device's
// Windows folder, most of them missing, as old shortcuts are), the second the settings command.
std::string LargeBandText() {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<tabset>\r\n";
  text += "\t<tab caption=\"Main\" kind=\"shortcut\">\r\n";
  for (int i = 0; i < kShortcuts; ++i) {
    text += "\t\t<shortcut cmd=\"file\" target=\"%CSIDL_WINDOWS%\\Program " + std::to_string(i) +
            ".exe\"/>\r\n";
  }
  text += "\t</tab>\r\n\t<tab caption=\"Band\" kind=\"shortcut\">\r\n";
  text += "\t\t<shortcut cmd=\"cmd\" target=\"option\"/>\r\n\t</tab>\r\n</tabset>\r\n";
  return text;
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

// A device made as `tsemu init --band` makes it, its band's file holding the large set.
class LargeBandDevice : public tsbench::BandDevice {
 public:
  LargeBandDevice() { WriteText(Device() / kConfigFolder / "data.xml", LargeBandText()); }
};

using tsbench::Guarded;

// To the first frame, as `tsemu run` and `tsemu serve` boot; the phone's end is not timed.
void BM_LargeBandBoot(benchmark::State& state) {
  Guarded(state, [&] {
    const LargeBandDevice device;
    for (auto _ : state) {
      std::unique_ptr<tsemu::Phone> phone = device.Boot();
      phone->Idle();
      state.PauseTiming();
      phone.reset();
      state.ResumeTiming();
    }
  });
}

// The same file loaded by the model of this program, on a device of its own with the band's
// module in place, as the band loads it (placeholders expanded with the device's folders).
void BM_LargeBandLoad(benchmark::State& state) {
  Guarded(state, [&] {
    tstest::TempDevice device;
    platform::modules::Module* module =
        platform::modules::RegisterBuiltin(kPluginPath, {TsResourceData, TsResourceSize});
    SetPluginModule(module);
    AcquireHomeData();
    WriteText(*platform::device::HostPath(kConfigPath), LargeBandText());
    CTabSet set;
    for (auto _ : state) {
      if (!set.LoadFile(kConfigPath, HomeData()->placeholders)) state.SkipWithError("load failed");
    }
    state.counters["shortcuts"] = set.groups.Count() > 0 ? set.groups.Get(0)->shortcuts.Count() : 0;
    set.Clear();
    ReleaseHomeData();
    SetPluginModule(nullptr);
    platform::modules::Free(module);
  });
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The settings window opened from the band (the tab strip to the "Band" group, down to its
// settings command, action) and closed with OK, which saves the set. Each key is given when the
// phone asks for the next one, idle: the time from giving a key to that request is what the key
// cost.
void BM_LargeBandSettings(benchmark::State& state) {
  Guarded(state, [&] {
    const LargeBandDevice device;
    const std::vector<std::string> words = {"right", "down", "action", "soft2", "action"};
    for (auto _ : state) {
      std::unique_ptr<tsemu::Phone> phone = device.Boot();
      phone->Idle();
      std::vector<Clock::time_point> given;
      size_t next = 0;
      const tsemu::KeySource keys = [&]() -> std::optional<tsemu::KeyStroke> {
        given.push_back(Clock::now());
        if (next == words.size()) return std::nullopt;
        return tsemu::ParseKey(words[next++]);
      };
      phone->Run(keys);
      if (given.size() != words.size() + 1) throw std::runtime_error("the keys were not all taken");
      // given[i] is when key i was given, given[i + 1] when the phone was idle after it.
      state.counters["open_s"] = Seconds(given[2], given[3]);
      state.counters["save_s"] = Seconds(given[4], given[5]);
      state.PauseTiming();
      phone.reset();
      state.ResumeTiming();
    }
  });
}

void Once(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LargeBandBoot)->Apply(Once);
BENCHMARK(BM_LargeBandLoad)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeBandSettings)->Apply(Once);

}  // namespace
}  // namespace ts

int main(int argc, char** argv) {
  const std::vector<tsbench::Row> rows = {
      {"boot, 100 000 shortcuts / load its file",
       "",
       {"BM_LargeBandBoot", ""},
       {"BM_LargeBandLoad", ""},
       3.0,
       {}},
      {"settings open, 100 000 shortcuts (s)", "", {"BM_LargeBandSettings", ""}, {}, 0.3, "open_s"},
      {"settings save, 100 000 shortcuts (s)", "", {"BM_LargeBandSettings", ""}, {}, 0.3, "save_s"},
  };
  return tsbench::RunAndReport(argc, argv, rows);
}
