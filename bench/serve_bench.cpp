// The served phone's cost per key, beside the cost of one bare PNG encode of a frame of the same
// 240 x 320 screen with cairo, and the PNG encoders measured on that frame: cairo's (the
// baseline), the screen's own (libdeflate, fast level) and libspng's at its fast level.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <spng.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_phone.h"
#include "bench_report.h"
#include "emulator/cli/commands.h"
#include "emulator/run/keys.h"
#include "emulator/run/phone.h"
#include "emulator/serve/phone_session.h"
#include "emulator/serve/served_phone.h"
#include "platform/host/graphics.h"
#include "platform/host/screen.h"

namespace {

using tsbench::BandDevice;
using tsbench::Guarded;

// The first frame of the band's phone, as its screen holds it.
struct BandFrame {
  BandFrame() {
    std::string error;
    phone = tsemu::Phone::Boot(device.Device(), error);
    if (!phone) throw std::runtime_error("boot: " + error);
    phone->Idle();
  }
  cairo_surface_t* Surface() { return platform::graphics::SurfaceOf(phone->Screen().Context()); }

  BandDevice device;
  std::unique_ptr<tsemu::Phone> phone;
};

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::vector<uint8_t>*>(closure)->insert(
      static_cast<std::vector<uint8_t>*>(closure)->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

void BM_EncodeCairo(benchmark::State& state) {
  Guarded(state, [&] {
    BandFrame frame;
    cairo_surface_t* surface = frame.Surface();
    size_t size = 0;
    for (auto _ : state) {
      std::vector<uint8_t> png;
      cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
      size = png.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
  });
}

void BM_EncodeScreen(benchmark::State& state) {
  Guarded(state, [&] {
    BandFrame frame;
    const platform::screen::Screen::Pixels pixels = frame.phone->Screen().Copy();
    size_t size = 0;
    for (auto _ : state) size = platform::screen::EncodePng(pixels).size();
    state.counters["bytes"] = static_cast<double>(size);
  });
}

void BM_EncodeSpng(benchmark::State& state) {
  Guarded(state, [&] {
    BandFrame frame;
    const platform::screen::Screen::Pixels pixels = frame.phone->Screen().Copy();
    std::vector<uint8_t> rgb;
    for (const uint32_t pixel : pixels.rows) {
      rgb.insert(rgb.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                             static_cast<uint8_t>(pixel)});
    }
    size_t size = 0;
    for (auto _ : state) {
      spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
      spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
      spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 1);
      spng_ihdr header{};
      header.width = static_cast<uint32_t>(pixels.width);
      header.height = static_cast<uint32_t>(pixels.height);
      header.bit_depth = 8;
      header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
      spng_set_ihdr(ctx, &header);
      if (spng_encode_image(ctx, rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) {
        state.SkipWithError("spng could not encode");
      }
      int error = 0;
      void* png = spng_get_png_buffer(ctx, &size, &error);
      free(png);
      spng_ctx_free(ctx);
    }
    state.counters["bytes"] = static_cast<double>(size);
  });
}

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The served phone on its own thread, as `tsemu serve` runs it, and a page that sends a key,
// waits for the phone's next snapshot and fetches its picture. Right and left on the band's tab
// strip, so that every key changes the picture. The process's CPU time (both threads; waiting
// costs none) is what is measured.
void BM_ServerKey(benchmark::State& state) {
  Guarded(state, [&] {
    BandDevice device;
    tsemu::PhoneSession session;
    std::string error;
    bool booted = false;
    std::thread phone([&] {
      std::unique_ptr<tsemu::ServedPhone> served =
          tsemu::ServedPhone::Boot(device.Device(), session, error);
      booted = served != nullptr;
      if (!served) {
        session.Stop();
        return;
      }
      served->Run(error);
    });
    std::shared_ptr<const tsemu::PhoneSnapshot> seen =
        session.WaitForChange(0, std::chrono::seconds(30));
    bool right = true;
    for (auto _ : state) {
      if (!seen) break;
      const double before = ProcessSeconds();
      session.Queue({*tsemu::ParseKey(right ? "right" : "left")});
      right = !right;
      std::shared_ptr<const tsemu::PhoneSnapshot> next = seen;
      while (next && next->frame == seen->frame && !session.Stopped()) {
        next = session.WaitForChange(next->version, std::chrono::seconds(5));
      }
      seen = next;
      if (seen) benchmark::DoNotOptimize(seen->picture->Png().size());
      state.SetIterationTime(ProcessSeconds() - before);
    }
    session.Stop();
    phone.join();
    if (!booted || !seen) state.SkipWithError(("the served phone did not run: " + error).c_str());
  });
}

void Repeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(7)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_EncodeCairo)->Apply(Repeated);
BENCHMARK(BM_EncodeScreen)->Apply(Repeated);
BENCHMARK(BM_EncodeSpng)->Apply(Repeated);
BENCHMARK(BM_ServerKey)->Apply(Repeated)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  const std::vector<tsbench::Row> rows = {
      {"server CPU per band key / cairo encode",
       "",
       {"BM_ServerKey", ""},
       {"BM_EncodeCairo", ""},
       1.3,
       {}},
      {"screen encode / cairo encode", "", {"BM_EncodeScreen", ""}, {"BM_EncodeCairo", ""}, 0, {}},
      {"spng encode / cairo encode", "", {"BM_EncodeSpng", ""}, {"BM_EncodeCairo", ""}, 0, {}},
  };
  return tsbench::RunAndReport(argc, argv, rows);
}
