#include "emulator/home/home_screen.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "emulator/device/active_scheme.h"
#include "emulator/device/stock_schemes.h"
#include "emulator/home/home_bars.h"
#include "platform/com_runtime.h"
#include "platform/device.h"
#include "platform/host/device.h"
#include "platform/streams.h"
#include "platform/text.h"

namespace tsemu {

namespace {

using platform::graphics::Rect;

// Plugins that ask for a new layout from every layout are cut off after this many passes.
constexpr int kMaxSettlePasses = 8;

constexpr std::u16string_view kLeftSoftKey = u"Start";
constexpr std::u16string_view kRightSoftKey = u"Contacts";

// The font the scheme's default element describes; what it leaves out is the system font's.
platform::graphics::FontDescription SchemeFont(pugi::xml_node defaults) {
  platform::graphics::FontDescription font = platform::graphics::SystemFont().Description();
  if (const char* face = defaults.attribute("font-face").value(); *face) {
    font.face = platform::text::FromUtf8(face);
  }
  const std::string_view size = defaults.attribute("font-size").value();
  double height = 0;
  const auto [end, failure] = std::from_chars(size.data(), size.data() + size.size(), height);
  // The whole text must be a number of at least 1: "13.5" rounds to 14, while "14pt" or a missing
  // size keeps the system font's height.
  if (failure == std::errc() && end == size.data() + size.size() && height >= 1) {
    font.height = static_cast<int32_t>(std::lround(height));
  }
  const bool bold = platform::text::EqualNoCase(
      platform::text::FromUtf8(defaults.attribute("font-weight").value()), u"bold");
  // Anything but "bold", a missing attribute included, gives the normal weight, whatever the
  // system font has.
  font.weight = bold ? platform::graphics::kWeightBold : platform::graphics::kWeightNormal;
  return font;
}

HostedPlugin Describe(pugi::xml_node element, uint32_t handle) {
  HostedPlugin plugin;
  plugin.handle = handle;
  plugin.element = element;
  plugin.clsidText = element.attribute("clsid").value();
  plugin.pos = element.attribute("pos").value();
  plugin.index = element.attribute("index").as_int();
  return plugin;
}

HomeEvent EventOf(int32_t kind) { return HomeEvent{kind, 0, nullptr, 0, {}}; }

PluginRect ToPluginRect(const Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

// The site is created before the body runs because Revive hands it to each plugin.
HomeScreen::HomeScreen(int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight), site_(PluginSite::Create(*this)) {
  LoadScheme();
  ReviveFromCaches();
}

HomeScreen::~HomeScreen() {
  for (HostedPlugin& plugin : plugins_) Stop(plugin);
  // Detached after the plugins are stopped, since a reference held elsewhere can keep the site
  // alive longer than this screen.
  site_->Detach();
}

void HomeScreen::LoadScheme() {
  // The setting is kept as read even if its file does not load, so ReloadIfSchemeChanged compares
  // like with like and does not reload a bad scheme again and again.
  schemeSetting_ = ReadActiveScheme();
  schemePath_ = schemeSetting_;
  if (!schemePath_.empty()) scheme_ = Scheme::FromFile(schemePath_);
  if (!scheme_) {
    schemePath_.clear();
    scheme_ = Scheme::FromText(DefaultSchemeDocument());
  }
  // Palette and font come before the plugins, which may already ask for colours while they start.
  palette_ = HomePalette::From(scheme_->Defaults(), platform::device::Current());
  font_ = std::make_unique<platform::graphics::Font>(SchemeFont(scheme_->Defaults()));

  // Handles start at 1 because 0 means no plugin. An element that fails to start still uses up its
  // number, so with the second of three failing, 1 and 3 remain.
  uint32_t handle = 1;
  for (pugi::xml_node element : scheme_->PluginElements()) {
    // The plugin can call back from inside Initialize, so it is listed before it starts.
    plugins_.push_back(Describe(element, handle++));
    if (!Start(plugins_.back())) plugins_.pop_back();
  }
  layoutPending_ = true;
}

bool HomeScreen::Start(HostedPlugin& plugin) {
  const auto clsid = platform::com::ParseGuid(platform::text::FromUtf8(plugin.clsidText));
  if (!clsid) return false;
  plugin.clsid = *clsid;
  return Revive(plugin, std::nullopt);
}

// A plugin without a cache (none was made, or its save failed) starts from its element again, and
// so does one whose cache does not load: a new object, so that nothing of the failed load stays.
bool HomeScreen::Revive(HostedPlugin& plugin, const std::optional<std::vector<uint8_t>>& cache) {
  const HRESULT created = platform::com::CoCreateInstance(
      plugin.clsid, nullptr, platform::com::CLSCTX_INPROC_SERVER, IID_IHomePlugin,
      reinterpret_cast<void**>(plugin.object.Put()));
  if (FAILED(created) || !plugin.object) {
    plugin.object.Reset();
    return false;
  }
  // The site is set before Load or Initialize so that the plugin can call the home screen from
  // inside either.
  plugin.object->SetSite(static_cast<IHomePluginEnvironment2*>(site_.Get()));
  if (cache) {
    ComPtr<IPersistStream> persist;
    plugin.object->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(persist.Put()));
    if (persist && SUCCEEDED(persist->Load(platform::streams::CreateMemoryStream(*cache).Get()))) {
      return true;
    }
    if (persist) {
      // The extra reference is dropped first, so that Stop can let go of the failed object. The
      // second call passes no cache and so cannot recurse further.
      persist.Reset();
      Stop(plugin);
      return Revive(plugin, std::nullopt);
    }
  }
  // Reached only without a loaded state; a plugin that loads its cache gets neither Initialize nor
  // the colours event here.
  plugin.object->Initialize(plugin.handle, SchemeElementOf(plugin.element).Get(),
                            SchemeElementOf(scheme_->Defaults()).Get());
  HomeEvent colours = EventOf(kEventColours);
  plugin.object->OnEvent(&colours);
  return true;
}

void HomeScreen::Stop(HostedPlugin& plugin) {
  if (!plugin.object) return;
  plugin.object->SetSite(nullptr);
  plugin.object.Reset();
}

std::optional<std::vector<uint8_t>> HomeScreen::SaveState(HostedPlugin& plugin) {
  ComPtr<IPersistStream> persist;
  plugin.object->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(persist.Put()));
  if (!persist) return std::nullopt;
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream();
  if (FAILED(persist->Save(stream.Get(), 1))) return std::nullopt;
  return platform::streams::MemoryStreamBytes(stream.Get());
}

// Settling first brings layout and selection up to date before the states are saved; settling
// again applies the layout and selection that the revival leaves pending.
void HomeScreen::Restart() {
  Settle();
  ReviveFromCaches();
  Settle();
}

void HomeScreen::ReviveFromCaches() {
  std::vector<std::optional<std::vector<uint8_t>>> caches;
  for (HostedPlugin& plugin : plugins_) caches.push_back(SaveState(plugin));
  // Every state is saved before the first plugin stops, and all are stopped before unused
  // libraries are freed, as one live object would hold its library in memory.
  for (HostedPlugin& plugin : plugins_) Stop(plugin);
  // Libraries whose objects are all gone may go, so the plugins come back from their streams
  // alone.
  platform::com::CoFreeUnusedLibraries();

  std::vector<HostedPlugin> stopped = std::move(plugins_);
  plugins_.clear();
  // The old selection becomes a request, so the next Settle selects that plugin again and sends it
  // the gained event, if it came back and is still selectable.
  requestedSelection_ = std::exchange(selected_, 0);
  for (size_t i = 0; i < stopped.size(); ++i) {
    plugins_.push_back(std::move(stopped[i]));
    // The plugin is listed before it is revived because it may call back. A failed one leaves
    // plugins_, so caches is matched by the index in stopped, not in plugins_.
    if (!Revive(plugins_.back(), caches[i])) plugins_.pop_back();
  }
  layoutPending_ = true;
  repaintPending_ = true;
}

void HomeScreen::ReloadIfSchemeChanged() {
  if (Busy() || (!settingsApplied_ && ReadActiveScheme() == schemeSetting_)) return;
  settingsApplied_ = false;
  // Plugins go before the scheme whose elements they use. Selection is cleared because the new
  // scheme numbers its handles from 1 again.
  for (HostedPlugin& plugin : plugins_) Stop(plugin);
  plugins_.clear();
  selected_ = 0;
  requestedSelection_ = 0;
  // Without the reset, LoadScheme would keep the old scheme when the new setting is empty.
  scheme_.reset();
  LoadScheme();
  ReviveFromCaches();
}

void HomeScreen::Settle() {
  if (Busy()) return;
  for (int pass = 0; pass < kMaxSettlePasses && (layoutPending_ || requestedSelection_); ++pass) {
    if (layoutPending_) {
      // Cleared before Layout, so that a plugin asking for a new layout from within it gets
      // another pass.
      layoutPending_ = false;
      Layout();
    }
    KeepSelection();
  }
}

void HomeScreen::Layout() {
  // Plugins are stacked from below the status bar: heights of 30 and 50 give rows 20 to 50 and 50
  // to 100. Nothing stops the stack at the soft-key bar; PaintPlugin cuts off what goes past it.
  int32_t top = ContentArea().top;
  for (HostedPlugin& plugin : plugins_) {
    int32_t height = 0;
    int32_t selectable = 0;
    // A failed or negative height counts as 0, which keeps the plugin listed but out of sight.
    if (FAILED(plugin.object->GetHeight(&height)) || height < 0) height = 0;
    if (FAILED(plugin.object->GetSelectability(&selectable))) selectable = 0;
    plugin.height = height;
    plugin.selectable = selectable != 0;
    plugin.rect = {0, top, width_, top + height};
    top += height;
  }
  repaintPending_ = true;
}

// A requested plugin gets the selection when it can take it; a selection on a plugin that can no
// longer be selected moves to the nearest one below it, else above it.
void HomeScreen::KeepSelection() {
  const uint32_t requested = std::exchange(requestedSelection_, 0);
  if (requested && IsSelectable(requested)) {
    ChangeSelection(requested);
    return;
  }
  if (IsSelectable(selected_)) return;
  // Stays 0 when the selected handle is 0 or gone, so the search then starts at the top.
  size_t from = 0;
  for (size_t i = 0; i < plugins_.size(); ++i) {
    if (plugins_[i].handle == selected_) from = i;
  }
  for (size_t i = from; i < plugins_.size(); ++i) {
    if (plugins_[i].selectable) return ChangeSelection(plugins_[i].handle);
  }
  // The test comes before the decrement, so the unsigned index starts at from - 1 and ends at 0
  // without wrapping.
  for (size_t i = from; i-- > 0;) {
    if (plugins_[i].selectable) return ChangeSelection(plugins_[i].handle);
  }
  ChangeSelection(0);
}

void HomeScreen::ChangeSelection(uint32_t handle) {
  if (handle == selected_) return;
  const uint32_t previous = std::exchange(selected_, handle);
  // Find gives null for 0, so clearing the selection sends only the loss and a first selection
  // only the gain.
  if (HostedPlugin* old = Find(previous)) {
    HomeEvent lost = EventOf(kEventSelectionLost);
    old->object->OnEvent(&lost);
  }
  if (HostedPlugin* now = Find(handle)) {
    HomeEvent gained = EventOf(kEventSelectionGained);
    now->object->OnEvent(&gained);
  }
  repaintPending_ = true;
}

// Skips plugins that cannot be selected and stops at either end without wrapping. The step must
// not be 0, or the inner loop could run forever.
void HomeScreen::MoveSelection(int step) {
  for (size_t i = 0; i < plugins_.size(); ++i) {
    if (plugins_[i].handle != selected_) continue;
    for (auto next = static_cast<ptrdiff_t>(i) + step;
         next >= 0 && next < static_cast<ptrdiff_t>(plugins_.size()); next += step) {
      if (plugins_[next].selectable) return ChangeSelection(plugins_[next].handle);
    }
    return;
  }
}

void HomeScreen::SendToSelected(HomeEvent event) {
  if (HostedPlugin* plugin = Find(selected_)) {
    ComPtr<IHomePlugin> object = plugin->object;  // alive for the whole call
    // Raised for the length of the call, so that a plugin's handler re-entering the home screen
    // can be told from an outside call.
    ++busy_;
    object->OnEvent(&event);
    --busy_;
  }
}

void HomeScreen::Press(uint16_t key) {
  if (Busy()) return;
  Settle();
  switch (key) {
    case platform::windows::VK_UP:
      MoveSelection(-1);
      break;
    case platform::windows::VK_DOWN:
      MoveSelection(1);
      break;
    case platform::windows::VK_LEFT:
    case platform::windows::VK_RIGHT: {
      HomeEvent event = EventOf(kEventKey);
      event.key = key == platform::windows::VK_LEFT ? kKeyLeft : kKeyRight;
      SendToSelected(event);
      break;
    }
    case platform::windows::VK_TACTION:
      SendToSelected(EventOf(kEventAction));
      break;
    default:
      break;
  }
  Settle();
}

void HomeScreen::Paint(platform::graphics::DeviceContext& dc) {
  Settle();
  // A clip left over on the context would keep the background from covering the whole screen.
  dc.SetClipRect(std::nullopt);
  dc.FillSolid({0, 0, width_, height_}, palette_.background);
  if (!Busy()) {
    for (HostedPlugin& plugin : plugins_) PaintPlugin(dc, plugin);
  }
  PaintStatusBar(dc, {0, 0, width_, kStatusBarHeight});
  PaintSoftKeyBar(dc, {0, height_ - kSoftKeyBarHeight, width_, height_}, kLeftSoftKey,
                  kRightSoftKey);
  // Cleared last, because Settle above may have set it.
  repaintPending_ = false;
}

// Each plugin paints in the home screen's colours and font and cannot draw outside its own area.
// The selected one paints over the selection colour, in the selection's text colour.
void HomeScreen::PaintPlugin(platform::graphics::DeviceContext& dc, HostedPlugin& plugin) {
  const Rect visible = platform::graphics::Intersect(plugin.rect, ContentArea());
  if (visible.IsEmpty()) return;
  const bool selected = plugin.handle == selected_;
  dc.SetClipRect(visible);
  if (selected) dc.FillSolid(plugin.rect, palette_.selection);
  dc.SetTextColor(selected ? palette_.selectionText : palette_.text);
  dc.SetBkMode(platform::graphics::BkMode::Transparent);
  const platform::graphics::Font& previous = dc.SelectFont(*font_);
  HomeEvent paint = EventOf(kEventPaint);
  paint.dc = &dc;
  paint.selected = selected ? 1 : 0;
  // The plugin gets its full rectangle, not the visible part, so one that is cut off still lays
  // itself out in place while the clip trims it.
  paint.rect = ToPluginRect(plugin.rect);
  // This reference keeps the object alive until OnEvent returns.
  ComPtr<IHomePlugin> object = plugin.object;
  object->OnEvent(&paint);
  dc.SelectFont(previous);
  dc.SetClipRect(std::nullopt);
}

std::vector<std::u16string> HomeScreen::SoftKeys() const {
  return {std::u16string(kLeftSoftKey), std::u16string(kRightSoftKey)};
}

HostedPlugin* HomeScreen::Find(uint32_t handle) {
  if (handle == 0) return nullptr;
  for (HostedPlugin& plugin : plugins_) {
    // A listed plugin without an object does not count, so calls made before its object exists are
    // turned down with E_INVALIDARG.
    if (plugin.handle == handle && plugin.object) return &plugin;
  }
  return nullptr;
}

bool HomeScreen::IsSelectable(uint32_t handle) {
  const HostedPlugin* plugin = Find(handle);
  return plugin && plugin->selectable;
}

Rect HomeScreen::ContentArea() const {
  return {0, kStatusBarHeight, width_, height_ - kSoftKeyBarHeight};
}

// Only sets flags, so a plugin can call it from inside any event; without a height change the
// current layout is kept.
HRESULT HomeScreen::InvalidatePlugin(uint32_t plugin, bool heightChanged) {
  if (!Find(plugin)) return E_INVALIDARG;
  repaintPending_ = true;
  if (heightChanged) layoutPending_ = true;
  return S_OK;
}

HRESULT HomeScreen::SelectPlugin(uint32_t plugin) {
  if (!Find(plugin)) return E_INVALIDARG;
  // Whether the plugin can be selected is checked later in KeepSelection; of several requests
  // before that, the last one wins.
  requestedSelection_ = plugin;
  return S_OK;
}

HRESULT HomeScreen::GetColour(uint32_t plugin, std::u16string_view text, COLORREF& colour) {
  if (!Find(plugin)) return E_INVALIDARG;
  const auto value = palette_.Resolve(text);
  // An unknown colour text leaves colour untouched.
  if (!value) return E_FAIL;
  colour = *value;
  return S_OK;
}

}  // namespace tsemu
