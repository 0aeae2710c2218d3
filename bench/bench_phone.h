// What the benchmarks that run a phone share: a device made as `tsemu init --band` makes it, in a
// temporary folder that goes with it, and a set-up that fails skipping its benchmark with the
// reason instead of ending the program.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "emulator/cli/commands.h"
#include "emulator/run/phone.h"
#include "tests/support/temp_folder.h"

namespace tsbench {

class BandDevice {
 public:
  BandDevice() {
    const auto folder = tstest::MakeTempFolder("tsbench");
    if (!folder) throw std::runtime_error("no temporary folder");
    scratch_ = *folder;
    tsemu::InitCommand init;
    init.device = Device();
    init.screenWidth = 240;
    init.screenHeight = 320;
    init.band = true;
    std::ostringstream out;
    std::ostringstream err;
    if (tsemu::Execute(init, {out, err}) != tsemu::kExitDone) {
      throw std::runtime_error("tsemu init: " + err.str());
    }
  }
  ~BandDevice() {
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
  }
  BandDevice(const BandDevice&) = delete;
  BandDevice& operator=(const BandDevice&) = delete;

  std::filesystem::path Device() const { return scratch_ / "phone"; }

  std::unique_ptr<tsemu::Phone> Boot() const {
    std::string error;
    std::unique_ptr<tsemu::Phone> phone = tsemu::Phone::Boot(Device(), error);
    if (!phone) throw std::runtime_error("boot: " + error);
    return phone;
  }

 private:
  std::filesystem::path scratch_;
};

template <typename Body>
void Guarded(benchmark::State& state, Body body) {
  try {
    body();
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

}  // namespace tsbench
