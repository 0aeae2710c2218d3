// Painting the band: the tab strip and the icon rows, each painted by the plugin through the
// device context (which draws on a cairo surface and records the frame) beside the same fills,
// texts and icons drawn straight with cairo and pango, so that the ratios show what the plugin and
// the platform's drawing layer add. Then a whole frame of the home screen with the real band module
// loaded, and the band's layout for groups of 10 to 1 000 entries.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_phone.h"
#include "bench_report.h"
#include "contract/plugin_clsid.h"
#include "emulator/cli/commands.h"
#include "emulator/run/phone.h"
#include "engine/entry_icons.h"
#include "engine/refresh.h"
#include "engine/row_layout.h"
#include "engine/set_groups.h"
#include "engine/tab_sets.h"
#include "model/home_data.h"
#include "model/module_handle.h"
#include "model/tab.h"
#include "model/tab_set.h"
#include "platform/com.h"
#include "platform/files.h"
#include "platform/home.h"
#include "platform/host/device.h"
#include "platform/host/graphics.h"
#include "platform/host/icons.h"
#include "platform/host/modules.h"
#include "platform/text.h"
#include "plugin/class_id.h"
#include "plugin/plugin_tamsel.h"
#include "support/temp_device.h"

extern "C" const unsigned char TsResourceData[];
extern "C" const uint32_t TsResourceSize;
extern "C" HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out);

namespace ts {
namespace {

using platform::graphics::DeviceContext;
using platform::graphics::FontDescription;
using platform::graphics::FrameOp;
using platform::graphics::Rect;

constexpr std::u16string_view kPluginPath = u"\\Program Files\\Tamsel\\TamselShortcut.dll";
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

// The band's elements, top to bottom: "first", "middle" 1 to 9 (slot i is index i), "last".
constexpr int kFirst = 0;
constexpr int kSlotCount = 11;

std::filesystem::path MakeScratchFolder() {
  const auto folder = tstest::MakeTempFolder("tsbench");
  if (!folder) throw std::runtime_error("no temporary folder");
  return *folder;
}

// "#RRGGBB" as a colour; nullopt for any other text.
std::optional<COLORREF> ParseHexColour(std::string_view text) {
  uint32_t value = 0;
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  const auto [end, failure] =
      std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
  if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return platform::graphics::Rgb(static_cast<uint8_t>(value >> 16),
                                 static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
}

// The plugin code linked into this program, known as the installed library with its resources.
// The module table outlives devices, so the registration goes again at the end: a later home
// screen must load the real library under the same path.
class BuiltinPluginModule {
 public:
  BuiltinPluginModule()
      : module_(platform::modules::RegisterBuiltin(kPluginPath, {TsResourceData, TsResourceSize})) {
    SetPluginModule(module_);
  }
  ~BuiltinPluginModule() {
    SetPluginModule(nullptr);
    platform::modules::Free(module_);
  }
  BuiltinPluginModule(const BuiltinPluginModule&) = delete;
  BuiltinPluginModule& operator=(const BuiltinPluginModule&) = delete;

 private:
  platform::modules::Module* module_;
};

// The host's side of the band, as small as the objects allow: it answers colour queries from the
// device's scheme colours and lets repaint and selection requests pass.
class BenchSite final : public IHomePluginEnvironment2 {
 public:
  explicit BenchSite(const platform::device::Config& config) : config_(config) {}

  HRESULT QueryInterface(const IID& iid, void** out) override {
    *out = nullptr;
    if (!(iid == IID_IUnknown || iid == IID_IHomePluginEnvironment ||
          iid == IID_IHomePluginEnvironment2)) {
      return E_NOINTERFACE;
    }
    *out = static_cast<IHomePluginEnvironment2*>(this);
    return S_OK;
  }
  // The site is part of the band, which releases every object that holds it first.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT InvalidatePlugin(uint32_t, int32_t) override { return S_OK; }
  HRESULT SelectPlugin(uint32_t) override { return S_OK; }
  HRESULT GetColour(uint32_t, BSTR text, COLORREF* colour) override {
    const std::string name = platform::text::ToUtf8(text ? std::u16string(text) : u"");
    std::optional<COLORREF> value = ParseHexColour(name);
    if (name == "COLOR_HOMETEXT") value = ParseHexColour(config_.homeText);
    if (name == "COLOR_HOMEHIGHLIGHT") value = ParseHexColour(config_.homeHighlight);
    if (name == "COLOR_HOMEHIGHLIGHTTEXT") value = ParseHexColour(config_.homeHighlightText);
    if (!value) return E_INVALIDARG;
    *colour = *value;
    return S_OK;
  }

 private:
  platform::device::Config config_;
};

// A device of its own with the band's eleven objects created through the library's class factory,
// sited, and sharing the group set "data", which the benchmark fills before Start.
class BenchBand {
 public:
  BenchBand()
      : config_(platform::device::StockConfig(kScreenWidth, kScreenHeight)),
        device_(config_),
        site_(config_) {
    ComPtr<IClassFactory> factory;
    if (DllGetClassObject(PluginClassId(), IID_IClassFactory,
                          reinterpret_cast<void**>(factory.Put())) != S_OK) {
      throw std::runtime_error("no class factory");
    }
    for (ComPtr<IHomePlugin>& object : objects_) {
      if (factory->CreateInstance(nullptr, IID_IHomePlugin,
                                  reinterpret_cast<void**>(object.Put())) != S_OK) {
        throw std::runtime_error("no plugin object");
      }
      object->SetSite(static_cast<IHomePluginEnvironment2*>(&site_));
    }
    if (!GetTabSet(u"data")) throw std::runtime_error("no group set");
  }

  ~BenchBand() {
    for (ComPtr<IHomePlugin>& object : objects_) {
      if (object) object->SetSite(nullptr);
    }
  }
  BenchBand(const BenchBand&) = delete;
  BenchBand& operator=(const BenchBand&) = delete;

  CTabSet& Set() { return *GetTabSet(u"data"); }

  // A group of n shortcuts to real files of several types, so that a row shows different icons.
  CTab& AddFileGroup(std::u16string_view caption, int n) {
    static constexpr std::array<std::u16string_view, 12> kTypes{u".txt", u".htm", u".png", u".mp3",
                                                                u".doc", u".xls", u".pdf", u".zip",
                                                                u".vcf", u".avi", u".ppt", u".wav"};
    CTab& group = Set().AddGroup();
    group.caption = caption;
    for (int i = 0; i < n; ++i) {
      const std::u16string path = u"\\My Documents\\" + std::u16string(caption) +
                                  platform::text::FromUtf8(std::to_string(i)) +
                                  std::u16string(kTypes[i % kTypes.size()]);
      if (!platform::files::ReplaceFile(path, "bench")) throw std::runtime_error("no file");
      group.AddRecord().target = path;
    }
    return group;
  }

  // As the home screen starts the band: the set refreshed as loading does, every object
  // initialised with its element and the scheme's default element, the colours resolved, and the
  // objects stacked by the heights they report.
  void Start() {
    RefreshGroupSet(Set());
    std::string text = "<home><default/>";
    for (int i = 0; i < kSlotCount; ++i) text += SlotElement(i);
    text += "</home>";
    ComPtr<ISchemeElement> home;
    platform::home::LoadSchemeElement(platform::text::FromUtf8(text), home.Put());
    ComPtr<ISchemeElement> defaults;
    ComPtr<ISchemeElement> element;
    if (!home || home->GetFirstChild(defaults.Put()) != S_OK ||
        defaults->GetNextSibling(element.Put()) != S_OK) {
      throw std::runtime_error("bad scheme");
    }
    for (int i = 0; i < kSlotCount && element; ++i) {
      objects_[i]->Initialize(100 + i, element.Get(), defaults.Get());
      ComPtr<ISchemeElement> next;
      element->GetNextSibling(next.Put());
      element = std::move(next);
    }
    HomeEvent colours{};
    colours.kind = kEventColours;
    objects_[kFirst]->OnEvent(&colours);
    Layout();
  }

  // The height and selectability queries of every object, stacked from the top of the screen.
  void Layout() {
    int32_t top = 0;
    for (int i = 0; i < kSlotCount; ++i) {
      int32_t height = 0;
      int32_t selectable = 0;
      objects_[i]->GetHeight(&height);
      objects_[i]->GetSelectability(&selectable);
      rects_[i] = {0, top, kScreenWidth, top + height};
      top += height;
    }
  }

  // The paint event of one object, as the home screen sends it. Kept out of line so that a
  // profile shows it as one function.
  [[gnu::noinline]] void Paint(int slot, DeviceContext& dc, bool selected) {
    HomeEvent paint{};
    paint.kind = kEventPaint;
    paint.dc = &dc;
    paint.selected = selected ? 1 : 0;
    const Rect& r = rects_[slot];
    paint.rect = {r.left, r.top, r.right, r.bottom};
    objects_[slot]->OnEvent(&paint);
  }

  void PaintAll(DeviceContext& dc, int selectedSlot) {
    for (int i = 0; i < kSlotCount; ++i) Paint(i, dc, i == selectedSlot);
  }

 private:
  static std::string SlotElement(int slot) {
    std::string element =
        "<plugin clsid=\"" + platform::text::ToUtf8(TAMSEL_PLUGIN_CLSID_TEXT) + "\" name=\"data\"";
    if (slot == kFirst) return element + " pos=\"first\"/>";
    if (slot == kSlotCount - 1) return element + " pos=\"last\"/>";
    return element + " pos=\"middle\" index=\"" + std::to_string(slot) + "\"/>";
  }

  platform::device::Config config_;
  tstest::TempDevice device_;
  BuiltinPluginModule module_;
  BenchSite site_;
  std::array<ComPtr<IHomePlugin>, kSlotCount> objects_;
  std::array<Rect, kSlotCount> rects_;
};

// ----------------------------------------------------------------------------------------------
// The straight baseline: a frame the plugin drew, replayed with cairo and pango alone.

struct CairoFree {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct PangoFree {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
  void operator()(void* object) const { g_object_unref(object); }
};
using UniqueCairo = std::unique_ptr<cairo_t, CairoFree>;
using UniqueSurface = std::unique_ptr<cairo_surface_t, CairoFree>;
using UniqueFont = std::unique_ptr<PangoFontDescription, PangoFree>;
using UniqueContext = std::unique_ptr<PangoContext, PangoFree>;
using UniqueLayout = std::unique_ptr<PangoLayout, PangoFree>;

// The icon surfaces of a group's entries by the source that the frame names them with.
using IconSurfaces = std::map<std::u16string, cairo_surface_t*>;

IconSurfaces IconsOf(CTab& group) {
  IconSurfaces surfaces;
  for (CShortcutEntry* entry : group.entries) {
    if (!EnsureIcon(*entry)) continue;
    const platform::icons::Icon* icon =
        entry->icon ? &entry->icon : entry->imageList->Get(entry->imageIndex);
    if (icon && *icon) surfaces[icon->Source()] = platform::icons::SurfaceOf(*icon);
  }
  return surfaces;
}

void SetSource(cairo_t* cr, COLORREF color) {
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0,
                       (color >> 16 & 0xFF) / 255.0);
}

// Draws the fills, texts and icons of a recorded frame the way a program on cairo and pango
// would: the texts in the same pango font (family, weight and pixel size the device font maps
// to), at the top-left of their rectangle and clipped to it, as the band's tabs and captions are.
// Fonts and texts are prepared once; painting only draws.
class StraightPainter {
 public:
  // measureTexts: measure every text before drawing, as a tab strip lays out its tabs.
  StraightPainter(const std::vector<FrameOp>& frame, const IconSurfaces& icons, bool measureTexts)
      : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())),
        measureTexts_(measureTexts) {
    // The same rendering options as the device's text engine, so that the pixels match.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_.get(), options);
    cairo_font_options_destroy(options);
    layout_.reset(pango_layout_new(context_.get()));
    for (const FrameOp& op : frame) {
      Step step{op.kind, op.rect, op.color, {}, nullptr, nullptr};
      if (op.kind == FrameOp::Kind::Text) {
        step.utf8 = platform::text::ToUtf8(op.text);
        step.font = FontFor(op.font);
      } else if (op.kind == FrameOp::Kind::Icon) {
        const auto found = icons.find(op.icon);
        if (found == icons.end()) throw std::runtime_error("an icon of the frame is unknown");
        step.icon = found->second;
      }
      steps_.push_back(std::move(step));
    }
  }

  // Kept out of line, as the plugin's paint is, so that a profile shows each as one function.
  [[gnu::noinline]] void Paint(cairo_t* cr) {
    PangoLayout* layout = layout_.get();
    if (measureTexts_) {
      for (const Step& step : steps_) {
        if (step.kind != FrameOp::Kind::Text) continue;
        pango_layout_set_font_description(layout, step.font);
        pango_layout_set_text(layout, step.utf8.data(), static_cast<int>(step.utf8.size()));
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        benchmark::DoNotOptimize(logical);
      }
    }
    for (const Step& step : steps_) {
      const Rect& r = step.rect;
      switch (step.kind) {
        case FrameOp::Kind::Fill:
          SetSource(cr, step.color);
          cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
          cairo_fill(cr);
          break;
        case FrameOp::Kind::Icon:
          cairo_set_source_surface(cr, step.icon, r.left, r.top);
          cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
          cairo_fill(cr);
          break;
        case FrameOp::Kind::Text:
          cairo_save(cr);
          cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
          cairo_clip(cr);
          SetSource(cr, step.color);
          pango_layout_set_font_description(layout, step.font);
          pango_layout_set_text(layout, step.utf8.data(), static_cast<int>(step.utf8.size()));
          cairo_move_to(cr, r.left, r.top);
          pango_cairo_show_layout(cr, layout);
          cairo_restore(cr);
          break;
      }
    }
  }

 private:
  struct Step {
    FrameOp::Kind kind;
    Rect rect;
    COLORREF color;
    std::string utf8;
    const PangoFontDescription* font;
    cairo_surface_t* icon;
  };

  const PangoFontDescription* FontFor(const FontDescription& description) {
    const std::string key = platform::text::ToUtf8(description.face) + "/" +
                            std::to_string(description.height) + "/" +
                            std::to_string(description.weight);
    UniqueFont& font = fonts_[key];
    if (!font) {
      const platform::graphics::Font device(description);
      font.reset(pango_font_description_new());
      pango_font_description_set_family(
          font.get(), platform::graphics::FamilyForFace(description.face).c_str());
      const int32_t weight =
          description.weight == 0 ? platform::graphics::kWeightNormal : description.weight;
      pango_font_description_set_weight(font.get(), static_cast<PangoWeight>(weight));
      pango_font_description_set_absolute_size(font.get(), device.PixelSize() * PANGO_SCALE);
    }
    return font.get();
  }

  UniqueContext context_;
  UniqueLayout layout_;
  bool measureTexts_;
  std::map<std::string, UniqueFont> fonts_;
  std::vector<Step> steps_;
};

// A surface as black as a new device context, and a cairo context on it set up the same way.
struct StraightCanvas {
  UniqueSurface surface{
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kScreenWidth, kScreenHeight)};
  UniqueCairo cr{[this] {
    cairo_t* created = cairo_create(surface.get());
    cairo_set_antialias(created, CAIRO_ANTIALIAS_NONE);
    return created;
  }()};
};

bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int stride = cairo_image_surface_get_stride(a);
  return stride == cairo_image_surface_get_stride(b) &&
         std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                     static_cast<size_t>(stride) * kScreenHeight) == 0;
}

using tsbench::Guarded;

// ----------------------------------------------------------------------------------------------
// The scenes: what one object of the band paints, selected, on a 240 x 320 screen.

struct Scene {
  int slot;
  bool measureTexts;  // the tab strip measures its captions before it draws them
};

// Five tabs that all fit, the first current; the "first" object draws them.
constexpr Scene kTabStrip{kFirst, true};
// Large icons in two rows of six with the caption below: row 1 is a full row (six icons and the
// highlight), row 2 the last row (six icons, the highlight and the selected shortcut's caption).
constexpr Scene kFullRow{1, false};
constexpr Scene kLastRow{2, false};

void FillScene(BenchBand& band) {
  CTabSet& set = band.Set();
  set.settings.smallicon = false;
  set.settings.maxrows = 2;
  set.settings.appname = kAppnameBottom;
  band.AddFileGroup(u"Main", 12);
  for (std::u16string_view caption : {u"Office", u"Games", u"Tools", u"Web"}) {
    band.AddFileGroup(caption, 3);
  }
  band.Start();
}

// Paints the scene once through the plugin on a fresh context, replays its frame straight on a
// fresh surface, and insists that both give the same pixels: the baseline is only fair when it
// draws exactly what the plugin draws.
StraightPainter CheckedBaseline(BenchBand& band, const Scene& scene) {
  DeviceContext dc(kScreenWidth, kScreenHeight);
  band.Paint(scene.slot, dc, true);
  StraightPainter painter(dc.FrameLog(), IconsOf(*CurrentGroup(band.Set())), scene.measureTexts);
  StraightCanvas canvas;
  painter.Paint(canvas.cr.get());
  if (!SamePixels(platform::graphics::SurfaceOf(dc), canvas.surface.get())) {
    throw std::runtime_error("the straight baseline draws other pixels than the plugin");
  }
  return painter;
}

int32_t OpCount(BenchBand& band, const Scene& scene) {
  DeviceContext dc(kScreenWidth, kScreenHeight);
  band.Paint(scene.slot, dc, true);
  return static_cast<int32_t>(dc.FrameLog().size());
}

// The home screen clears the frame log before each frame; so does every iteration here.
void PaintThroughPlugin(benchmark::State& state, const Scene& scene) {
  Guarded(state, [&] {
    BenchBand band;
    FillScene(band);
    CheckedBaseline(band, scene);
    DeviceContext dc(kScreenWidth, kScreenHeight);
    for (auto _ : state) {
      dc.ClearFrameLog();
      band.Paint(scene.slot, dc, true);
    }
    state.counters["ops"] = OpCount(band, scene);
  });
}

void PaintStraight(benchmark::State& state, const Scene& scene) {
  Guarded(state, [&] {
    BenchBand band;
    FillScene(band);
    StraightPainter painter = CheckedBaseline(band, scene);
    StraightCanvas canvas;
    for (auto _ : state) painter.Paint(canvas.cr.get());
    state.counters["ops"] = OpCount(band, scene);
  });
}

void Repeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(7)->Unit(benchmark::kMicrosecond);
}

void BM_PaintTabStrip(benchmark::State& state) { PaintThroughPlugin(state, kTabStrip); }
void BM_StraightTabStrip(benchmark::State& state) { PaintStraight(state, kTabStrip); }
void BM_PaintFullRow(benchmark::State& state) { PaintThroughPlugin(state, kFullRow); }
void BM_StraightFullRow(benchmark::State& state) { PaintStraight(state, kFullRow); }
void BM_PaintLastRow(benchmark::State& state) { PaintThroughPlugin(state, kLastRow); }
void BM_StraightLastRow(benchmark::State& state) { PaintStraight(state, kLastRow); }

BENCHMARK(BM_PaintTabStrip)->Apply(Repeated);
BENCHMARK(BM_StraightTabStrip)->Apply(Repeated);
BENCHMARK(BM_PaintFullRow)->Apply(Repeated);
BENCHMARK(BM_StraightFullRow)->Apply(Repeated);
BENCHMARK(BM_PaintLastRow)->Apply(Repeated);
BENCHMARK(BM_StraightLastRow)->Apply(Repeated);

// ----------------------------------------------------------------------------------------------
// The band's layout and its whole paint for a current group of n entries in up to three rows: the
// row figures as a change of group recomputes them, then the height and selectability queries of
// the eleven objects; and every object painted, the last row selected.

void FillGroupOf(BenchBand& band, int n) {
  CTabSet& set = band.Set();
  set.settings.smallicon = false;
  set.settings.maxrows = 3;
  band.AddFileGroup(u"Main", n);
  band.AddFileGroup(u"Other", 1);
  band.Start();
}

void BM_BandLayout(benchmark::State& state) {
  Guarded(state, [&] {
    BenchBand band;
    FillGroupOf(band, static_cast<int>(state.range(0)));
    CTabSet& set = band.Set();
    for (auto _ : state) {
      ComputeRowMetrics(set);
      ComputeRowCount(set);
      band.Layout();
    }
    state.SetComplexityN(state.range(0));
  });
}

void BM_BandPaint(benchmark::State& state) {
  Guarded(state, [&] {
    BenchBand band;
    FillGroupOf(band, static_cast<int>(state.range(0)));
    DeviceContext dc(kScreenWidth, kScreenHeight);
    const int lastRow = band.Set().rowsUsed;
    for (auto _ : state) {
      dc.ClearFrameLog();
      band.PaintAll(dc, lastRow);
    }
    state.SetComplexityN(state.range(0));
  });
}

// The band's whole frame as the home screen paints it (the tab strip and every row, the last row
// selected), beside the same frame drawn straight, its texts measured as the tab strip does.
void BM_PaintWholeFrame(benchmark::State& state) {
  Guarded(state, [&] {
    BenchBand band;
    FillScene(band);
    DeviceContext dc(kScreenWidth, kScreenHeight);
    for (auto _ : state) {
      dc.ClearFrameLog();
      band.PaintAll(dc, kLastRow.slot);
    }
  });
}

void BM_StraightWholeFrame(benchmark::State& state) {
  Guarded(state, [&] {
    BenchBand band;
    FillScene(band);
    DeviceContext dc(kScreenWidth, kScreenHeight);
    band.PaintAll(dc, kLastRow.slot);
    IconSurfaces icons;
    for (CTab* group : band.Set().groups) icons.merge(IconsOf(*group));
    StraightPainter painter(dc.FrameLog(), icons, true);
    StraightCanvas canvas;
    painter.Paint(canvas.cr.get());
    if (!SamePixels(platform::graphics::SurfaceOf(dc), canvas.surface.get())) {
      throw std::runtime_error("the straight baseline draws other pixels than the plugin");
    }
    for (auto _ : state) painter.Paint(canvas.cr.get());
  });
}

BENCHMARK(BM_PaintWholeFrame)->Apply(Repeated);
BENCHMARK(BM_StraightWholeFrame)->Apply(Repeated);

BENCHMARK(BM_BandLayout)->RangeMultiplier(10)->Range(10, 1000)->Apply(Repeated);
BENCHMARK(BM_BandPaint)->RangeMultiplier(10)->Range(10, 1000)->Apply(Repeated);

// ----------------------------------------------------------------------------------------------
// A whole frame of the phone's home screen, as `tsemu init` makes it: with the band's scheme and
// the real band module loaded from the device (argument 1), or with the stock scheme alone (0),
// so that the difference is the band's share of the frame.

class BenchPhone {
 public:
  explicit BenchPhone(bool withBand) : scratch_(MakeScratchFolder()) {
    tsemu::InitCommand init;
    init.device = scratch_ / "phone";
    init.screenWidth = kScreenWidth;
    init.screenHeight = kScreenHeight;
    init.band = withBand;
    std::ostringstream out;
    std::ostringstream err;
    if (tsemu::Execute(init, {out, err}) != tsemu::kExitDone) {
      throw std::runtime_error("tsemu init: " + err.str());
    }
    std::string error;
    phone_ = tsemu::Phone::Boot(init.device, error);
    if (!phone_) throw std::runtime_error("boot: " + error);
  }
  ~BenchPhone() {
    phone_.reset();
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
  }
  BenchPhone(const BenchPhone&) = delete;
  BenchPhone& operator=(const BenchPhone&) = delete;

  tsemu::Phone& phone() { return *phone_; }

 private:
  std::filesystem::path scratch_;
  std::unique_ptr<tsemu::Phone> phone_;
};

void BM_HomeScreenFrame(benchmark::State& state) {
  Guarded(state, [&] {
    BenchPhone bench(state.range(0) != 0);
    tsemu::Phone& phone = bench.phone();
    tsemu::HomeScreen& home = phone.Home();
    const DeviceContext& dc = phone.Screen().Context();
    // The phone draws the whole screen, with every window on it, whenever the home screen asks.
    for (auto _ : state) {
      home.InvalidateAll();
      phone.Idle();
    }
    state.counters["ops"] = static_cast<double>(dc.FrameLog().size());
    state.counters["plugins"] = static_cast<double>(home.Plugins().size());
  });
}

BENCHMARK(BM_HomeScreenFrame)->ArgName("band")->Arg(0)->Arg(1)->Apply(Repeated);

// ----------------------------------------------------------------------------------------------

}  // namespace
}  // namespace ts

int main(int argc, char** argv) {
  std::vector<tsbench::Row> rows;
  // A full row is icons and one highlight, which leave the plugin the least room.
  const std::pair<const char*, double> parts[] = {
      {"TabStrip", 1.3}, {"FullRow", 1.2}, {"LastRow", 1.3}, {"WholeFrame", 1.3}};
  for (const auto& [part, goal] : parts) {
    rows.push_back({std::string("paint ") + part + " / straight",
                    "",
                    {std::string("BM_Paint") + part, ""},
                    {std::string("BM_Straight") + part, ""},
                    goal,
                    {}});
  }
  rows.push_back({"home screen frame with band / without",
                  "",
                  {"BM_HomeScreenFrame", "band:1"},
                  {"BM_HomeScreenFrame", "band:0"},
                  0,
                  {}});
  return tsbench::RunAndReport(argc, argv, rows);
}
