/*
 * Implements a home-screen plugin that draws the time above the date and cannot be selected. Its
 * settings come either from scheme elements through Initialize or from a stream through Load.
 * Colours are looked up by name through the environment, on the colour event and after a load, and
 * painting uses whatever was looked up last. The function at the end ties the class to its class
 * identifier.
 */
#include "emulator/plugins/date_time_plugin.h"

#include <pugixml.hpp>
#include <string>

#include "emulator/home/date_time_text.h"
#include "emulator/home/scheme.h"
#include "emulator/plugins/plugin_settings.h"
#include "platform/graphics.h"
#include "platform/home_plugin_base.h"
#include "platform/host/com_runtime.h"

namespace tsemu {

namespace {

using platform::graphics::Rect;

constexpr int32_t kTimeHeight = 24;
constexpr int32_t kDateHeight = 14;

class DateTimePlugin final : public platform::home::HomePluginBase<IPersistStream> {
 public:
  HRESULT Initialize(uint32_t plugin, ISchemeElement* element, ISchemeElement* defaults) override {
    handle_ = plugin;
    // Starts from fresh settings, so nothing from an earlier call carries over.
    settings_ = PluginSettings{};
    pugi::xml_document defaultsCopy;
    pugi::xml_document elementCopy;
    // The order sets the precedence: defaults first, then the plugin's own element, then its
    // background children, each overwriting only what it gives.
    settings_.ReadFrom(CopyOf(defaults, defaultsCopy));
    // This node is a handle into elementCopy, so that document has to outlive the reads below.
    const pugi::xml_node own = CopyOf(element, elementCopy);
    settings_.ReadFrom(own);
    for (pugi::xml_node child : own.children("background")) settings_.ReadFrom(child);
    return S_OK;
  }
  // A height from the scheme wins. Otherwise it is the sum of the parts: with the default padding
  // of 2 and no border, 2 * 2 + 24 + 14 = 42.
  HRESULT GetHeight(int32_t* height) override {
    if (!height) return E_POINTER;
    *height = settings_.height > 0
                  ? settings_.height
                  : 2 * settings_.paddingTop + kTimeHeight + kDateHeight + settings_.borderWidth;
    return S_OK;
  }
  HRESULT GetSelectability(int32_t* selectable) override {
    if (!selectable) return E_POINTER;
    *selectable = 0;
    return S_OK;
  }
  HRESULT OnEvent(HomeEvent* event) override {
    if (!event) return E_POINTER;
    if (event->kind == kEventColours) ResolveColours();
    // A paint event without a device context is accepted and draws nothing.
    if (event->kind == kEventPaint && event->dc) Paint(*event->dc, Rect::From(event->rect));
    return S_OK;
  }

  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = *platform::com::ParseGuid(kDateTimePluginClsid);
    return S_OK;
  }
  // In this interface S_OK means changed since the last save, so a caller that asks is always told
  // to save.
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override {
    if (!stream) return E_POINTER;
    // Reads in the order Save writes: the handle, then the settings. If the handle cannot be read
    // in full, the settings are not tried.
    if (!ReadAll(stream, &handle_, sizeof handle_) || !settings_.Load(stream)) return E_FAIL;
    // The stream holds no looked-up colours, and the lookup passes the handle, so this has to
    // follow the reads.
    ResolveColours();
    return S_OK;
  }
  HRESULT Save(IStream* stream, int32_t) override {
    if (!stream) return E_POINTER;
    return WriteAll(stream, &handle_, sizeof handle_) && settings_.Save(stream) ? S_OK : E_FAIL;
  }
  HRESULT GetSizeMax(uint64_t* size) override {
    if (!size) return E_POINTER;
    *size = 0;
    return S_OK;
  }

 private:
  ~DateTimePlugin() override = default;

  // Without an environment or a colour text, the colour held so far is returned unchanged.
  COLORREF Resolve(const std::u16string& text, COLORREF current) {
    if (!Environment() || text.empty()) return current;
    platform::com::UniqueBstr bstr(platform::com::SysAllocString(text.c_str()));
    Environment()->GetColour(handle_, bstr.get(), &current);
    return current;
  }

  void ResolveColours() {
    textColour_ = Resolve(u"COLOR_HOMETEXT", textColour_);
    borderColour_ = Resolve(settings_.borderColour, borderColour_);
  }

  // The border lies along the bottom edge of the area, and the left padding serves for the right
  // side too. The time takes the first 24 pixels below the top padding and the date the next 14.
  void Paint(platform::graphics::DeviceContext& dc, const Rect& area) {
    if (settings_.borderWidth > 0) {
      dc.FillSolid({area.left, area.bottom - settings_.borderWidth, area.right, area.bottom},
                   borderColour_);
    }
    const platform::clock::LocalTime now = platform::clock::GetLocalTime();
    const int32_t left = area.left + settings_.paddingLeft;
    const int32_t right = area.right - settings_.paddingLeft;
    const int32_t top = area.top + settings_.paddingTop;
    dc.SetBkMode(platform::graphics::BkMode::Transparent);
    dc.SetTextColor(textColour_);
    DrawLine(dc, FormatTimeOfDay(now), {left, top, right, top + kTimeHeight}, kTimeHeight,
             platform::graphics::kWeightBold);
    DrawLine(dc, FormatLongDate(now),
             {left, top + kTimeHeight, right, top + kTimeHeight + kDateHeight}, kDateHeight,
             platform::graphics::kWeightNormal);
  }

  // In the face of the home screen's font.
  static void DrawLine(platform::graphics::DeviceContext& dc, const std::u16string& text,
                       const Rect& line, int32_t height, int32_t weight) {
    // This font lives only for the call, so the previous one must be selected again before it goes
    // out of scope.
    const platform::graphics::Font font({dc.GetCurrentFont().face, height, weight});
    const platform::graphics::Font& previous = dc.SelectFont(font);
    dc.DrawText(text, line,
                platform::graphics::DT_LEFT | platform::graphics::DT_SINGLELINE |
                    platform::graphics::DT_VCENTER | platform::graphics::DT_NOPREFIX |
                    platform::graphics::DT_END_ELLIPSIS);
    dc.SelectFont(previous);
  }

  uint32_t handle_ = 0;
  PluginSettings settings_;
  COLORREF textColour_ = 0;
  COLORREF borderColour_ = kNoColour;
};

}  // namespace

// Has to run before the plugin is created by its identifier. The parsed identifier is used without
// a check, so the constant must stay well formed.
void RegisterDateTimePlugin() {
  platform::com::RegisterBuiltinClass(*platform::com::ParseGuid(kDateTimePluginClsid),
                                      &platform::home::CreateHomePlugin<DateTimePlugin>);
}

}  // namespace tsemu
