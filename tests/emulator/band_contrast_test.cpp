// The band can be read on every stock scheme and screen size: installed by TSConfig the way a
// person installs it, with its default colours, and measured on the pixels of the phone's
// screenshot (contrast ratios as WCAG 2.1 defines them).
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "phone_state.h"

namespace {

using nlohmann::json;
using tstest::PhoneFolder;

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row

  static Pixels FromPng(const std::filesystem::path& file) {
    Pixels pixels;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(surface);
      pixels.width = cairo_image_surface_get_width(surface);
      pixels.height = cairo_image_surface_get_height(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      for (int y = 0; y < pixels.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < pixels.width; ++x) pixels.rgb.push_back(row[x] & 0xFFFFFF);
      }
    }
    cairo_surface_destroy(surface);
    return pixels;
  }

  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
};

struct Box {
  int left, top, right, bottom;
  static Box Of(const json& rect) { return {rect[0], rect[1], rect[2], rect[3]}; }
  Box Within(const Box& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Empty() const { return left >= right || top >= bottom; }
};

double Luminance(uint32_t rgb) {
  auto channel = [](uint32_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}

double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the area have (inside, but not in `hole`).
uint32_t Dominant(const Pixels& pixels, const Box& area, const Box& hole = {0, 0, 0, 0}) {
  std::map<uint32_t, int> counts;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!hole.Contains(x, y)) ++counts[pixels.At(x, y)];
    }
  }
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// A text against what is behind it: the most common colour of its rectangle is the ground, the
// pixel that differs most from it the ink.
double TextContrast(const Pixels& pixels, const Box& area) {
  const uint32_t ground = Dominant(pixels, area);
  double best = 1;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      best = std::max(best, Contrast(pixels.At(x, y), ground));
    }
  }
  return best;
}

struct Shot {
  json state;
  Pixels pixels;
};

Shot TakeShot(const PhoneFolder& phone, const std::string& keys) {
  const auto png = phone.scratch() / "shot.png";
  const auto stateFile = phone.scratch() / "shot.json";
  const tstest::ProcessResult run =
      tstest::RunTsemu({"run", phone.device().string(), "--keys", keys, "--shot", png.string(),
                        "--state", stateFile.string()});
  EXPECT_EQ(run.exit, 0) << run.err;
  return {json::parse(tstest::ReadText(stateFile)), Pixels::FromPng(png)};
}

const json& PluginNamed(const json& state, std::string_view pos, int index) {
  for (const auto& plugin : state["home"]["plugins"]) {
    if (plugin["pos"] == pos && plugin["index"] == index) return plugin;
  }
  static const json none;
  return none;
}

// The lowest ratio measured for each thing a person must be able to tell apart.
struct Lowest {
  double iconHighlight = 100;
  double tabCaption = 100;
  double shortcutCaption = 100;
  int highlights = 0;
  int tabs = 0;
  int captions = 0;
};

void MeasureTabStrip(const Shot& shot, const json& strip, const std::string& where,
                     Lowest& lowest) {
  const Box area = Box::Of(strip["rect"]);
  for (const auto& op : shot.state["frame"]) {
    if (op["op"] != "text" || !tstest::Inside(op, strip["rect"])) continue;
    const Box text = Box::Of(op["rect"]).Within(area);
    if (text.Empty()) continue;
    const double ratio = TextContrast(shot.pixels, text);
    EXPECT_GE(ratio, 3.0) << where << " tab " << op["text"];
    lowest.tabCaption = std::min(lowest.tabCaption, ratio);
    ++lowest.tabs;
  }
}

void MeasureRow(const Shot& shot, const json& row, const std::string& where, Lowest& lowest) {
  const Box area = Box::Of(row["rect"]);
  Box icon{0, 0, 0, 0};
  for (const auto& op : shot.state["frame"]) {
    if (!tstest::Inside(op, row["rect"])) continue;
    if (op["op"] == "icon" && icon.Empty()) icon = Box::Of(op["rect"]);
    if (op["op"] == "text") {
      const double ratio = TextContrast(shot.pixels, Box::Of(op["rect"]).Within(area));
      EXPECT_GE(ratio, 4.5) << where << " caption " << op["text"];
      lowest.shortcutCaption = std::min(lowest.shortcutCaption, ratio);
      ++lowest.captions;
    }
  }
  if (!row["selected"]) return;
  // The highlight is the fill within the row that is smaller than the row; around it, a ring of
  // two pixels of what the row shows beside it.
  for (const auto& op : shot.state["frame"]) {
    if (op["op"] != "fill" || !tstest::Inside(op, row["rect"]) || op["rect"] == row["rect"]) {
      continue;
    }
    const Box mark = Box::Of(op["rect"]);
    const uint32_t highlight = Dominant(shot.pixels, mark, icon);
    const Box ring{std::max(mark.left - 2, area.left), mark.top - 2, mark.right + 2,
                   mark.bottom + 2};
    const uint32_t around = Dominant(shot.pixels, ring.Within(area), mark);
    const double ratio = Contrast(highlight, around);
    EXPECT_GE(ratio, 3.0) << where << " icon highlight";
    lowest.iconHighlight = std::min(lowest.iconHighlight, ratio);
    ++lowest.highlights;
  }
}

TEST(BandContrast, EveryStockSchemeAndScreenShowsTheBandReadablySelectedOrNot) {
  Lowest lowest;
  for (const char* size : {"176x220", "240x320", "320x240"}) {
    for (const char* scheme : {"Classic", "Agenda", "Plain"}) {
      const std::string where = std::string(scheme) + " at " + size;
      PhoneFolder phone({"--screen", size});
      ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
      phone.OnDevice([&] {
        PhoneFolder::SetSchemeValue(u"\\Windows\\" + platform::text::FromUtf8(scheme) +
                                    u".home.xml");
      });
      // TSConfig preselects the active scheme; Apply puts the band on a copy of it.
      const tstest::ProcessResult apply = tstest::RunTsemu(
          {"exec", phone.device().string(), "\\Program Files\\Tamsel\\TSConfig.exe", "--keys",
           "soft1"});
      ASSERT_EQ(apply.exit, 0) << apply.err;

      for (const char* keys : {"", "down"}) {
        const Shot shot = TakeShot(phone, keys);
        ASSERT_GT(shot.pixels.width, 0) << where;
        ASSERT_EQ(shot.state["home"]["scheme"], "\\Application Data\\Home\\TShortcut.home.xml");
        const json& strip = PluginNamed(shot.state, "first", 0);
        const json& row = PluginNamed(shot.state, "middle", 1);
        ASSERT_EQ(strip["selected"], std::string(keys).empty()) << where;
        MeasureTabStrip(shot, strip, where, lowest);
        MeasureRow(shot, row, where, lowest);
      }
    }
  }
  // Each kind was measured in every one of the nine cases, selected and not.
  EXPECT_EQ(lowest.highlights, 9);
  EXPECT_GE(lowest.tabs, 9 * 2 * 3);
  EXPECT_EQ(lowest.captions, 9 * 2);
  std::cout << "lowest contrast: icon highlight " << lowest.iconHighlight << ", tab caption "
            << lowest.tabCaption << ", selected shortcut's caption " << lowest.shortcutCaption
            << '\n';
}

}  // namespace
