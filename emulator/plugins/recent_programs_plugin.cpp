/*
 * Draws a row of program icons and lets the keypad pick and start one of them. Initialize takes in
 * the settings, the program names and the colours; after that the host drives the plugin through
 * OnEvent, which moves the selection, starts a program, paints, or resolves the colours again. The
 * launch history is not kept: selectability, keys and painting each fetch it anew through Shown.
 * The selection is therefore an index into a list that may have changed since the last call, and
 * it is fitted to or checked against the current length before it picks a program.
 */
#include "emulator/plugins/recent_programs_plugin.h"

#include <algorithm>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "emulator/home/scheme.h"
#include "emulator/plugins/program_names.h"
#include "emulator/plugins/recent_programs_settings.h"
#include "platform/graphics.h"
#include "platform/home_plugin_base.h"
#include "platform/host/com_runtime.h"
#include "platform/shell.h"
#include "platform/system.h"

namespace tsemu {

namespace {

using platform::graphics::DeviceContext;
using platform::graphics::Rect;

// As wide as the selection margin, so the frame stays in the gaps: with 32-pixel icons the second
// spans 34 to 66, its frame 32 to 68, and the third icon starts at 68.
constexpr int32_t kIconSpacing = 2;
// The frame around the selected icon, outside the icon.
constexpr int32_t kSelectionMargin = 2;
constexpr int32_t kCaptionLineExtra = 2;

// The edges are drawn inside the rectangle. Right and bottom are exclusive, so the last column is
// right - 1 and the last row bottom - 1.
void FrameRect(DeviceContext& dc, const Rect& rect, COLORREF colour) {
  dc.FillSolid({rect.left, rect.top, rect.right, rect.top + 1}, colour);
  dc.FillSolid({rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
  dc.FillSolid({rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
  dc.FillSolid({rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

class RecentProgramsPlugin final : public platform::home::HomePluginBase<> {
 public:
  // Everything is read here: the elements may be gone once this returns.
  HRESULT Initialize(uint32_t plugin, ISchemeElement* element, ISchemeElement* defaults) override {
    handle_ = plugin;
    // A pugixml node is only a handle into its document, so both documents must live until From
    // has read them.
    pugi::xml_document elementCopy;
    pugi::xml_document defaultsCopy;
    settings_ = RecentProgramsSettings::From(
        CopyOf(element, elementCopy), CopyOf(defaults, defaultsCopy),
        platform::system::GetMetric(platform::system::Metric::ScreenWidth));
    names_ = ProgramNames::FromStartMenu();
    // Needs handle_ and settings_, set above: the host is given the handle and the colour texts.
    ResolveColours();
    return S_OK;
  }
  // A positive height from the scheme wins; otherwise the height follows from the icons and the
  // caption.
  HRESULT GetHeight(int32_t* height) override {
    if (!height) return E_POINTER;
    *height = settings_.frame.height > 0 ? settings_.frame.height : NaturalHeight();
    return S_OK;
  }
  // With no launches, or with max-buttons at 0, there is nothing to select.
  HRESULT GetSelectability(int32_t* selectable) override {
    if (!selectable) return E_POINTER;
    *selectable = Shown().empty() ? 0 : 1;
    return S_OK;
  }
  HRESULT OnEvent(HomeEvent* event) override {
    if (!event) return E_POINTER;
    switch (event->kind) {
      case kEventKey:
        if (event->key == kKeyLeft || event->key == kKeyRight) Move(event->key == kKeyRight);
        break;
      case kEventAction:
        StartSelected();
        break;
      case kEventPaint:
        if (event->dc) Paint(*event->dc, Rect::From(event->rect), event->selected != 0);
        break;
      // The settings keep the colours as text, so they can be resolved again without the scheme's
      // elements.
      case kEventColours:
        ResolveColours();
        break;
      default:
        break;
    }
    return S_OK;
  }

 private:
  ~RecentProgramsPlugin() override = default;

  // The newest programs, as many as there are buttons.
  std::vector<platform::shell::Launch> Shown() const {
    std::vector<platform::shell::Launch> history = platform::shell::LaunchHistory();
    // The cast relies on From having clamped maxButtons to 0 or more; a negative count would turn
    // into a huge size and cut nothing.
    if (history.size() > static_cast<size_t>(settings_.maxButtons)) {
      history.resize(static_cast<size_t>(settings_.maxButtons));
    }
    return history;
  }

  // An offset of 0 or less counts as beside the icons. This choice sets both the plugin's natural
  // height and the caption's own height.
  bool CaptionBelow() const { return settings_.caption && settings_.caption->y > 0; }
  int32_t CaptionLineHeight() const {
    const int32_t font = settings_.font.height > 0
                             ? settings_.font.height
                             : platform::graphics::SystemFont().Description().height;
    return font + kCaptionLineExtra;
  }
  // The top padding is counted twice, to serve as bottom padding too. With padding 2, border 1,
  // 32-pixel icons at y 0, a caption at y 34 and a 12-pixel font, the content is max(32, 34 + 14)
  // = 48 and the height 4 + 48 + 1 = 53.
  int32_t NaturalHeight() const {
    const PluginSettings& frame = settings_.frame;
    int32_t content = settings_.icons.y + settings_.iconSize;
    if (CaptionBelow()) {
      content = std::max(content, settings_.icons.y + settings_.caption->y + CaptionLineHeight());
    }
    return 2 * frame.paddingTop + content + frame.borderWidth;
  }

  void Move(bool forward) {
    const auto count = static_cast<int>(Shown().size());
    if (count == 0) return;
    // The remainder of a negative number is negative in C++, hence the added count: going back
    // from 0 among 3 programs gives (-1 + 3) % 3 = 2. An index left over from a longer list is
    // brought into range as well.
    selection_ = ((forward ? selection_ + 1 : selection_ - 1) % count + count) % count;
    if (Environment()) Environment()->InvalidatePlugin(handle_, 0);
  }

  // The started program moves to the front of the history, and the selection with it.
  void StartSelected() {
    const std::vector<platform::shell::Launch> shown = Shown();
    // The list is fetched anew and may be shorter than when the selection was made; then nothing
    // is started.
    if (selection_ < 0 || selection_ >= static_cast<int>(shown.size())) return;
    const platform::shell::Launch launch = shown[selection_];
    selection_ = 0;
    platform::shell::Execute(u"Open", launch.program, launch.args);
    if (Environment()) Environment()->InvalidatePlugin(handle_, 1);
  }

  // Gives kNoColour when there is no host or no text, and also when the host leaves the colour
  // unwritten, since the call's result is not looked at.
  COLORREF Resolve(const std::u16string& text) {
    COLORREF colour = kNoColour;
    if (!Environment() || text.empty()) return colour;
    platform::com::UniqueBstr bstr(platform::com::SysAllocString(text.c_str()));
    Environment()->GetColour(handle_, bstr.get(), &colour);
    return colour;
  }
  void ResolveColours() {
    textColour_ = Resolve(settings_.textColour);
    selectedTextColour_ = Resolve(settings_.selectedTextColour);
    borderColour_ = Resolve(settings_.frame.borderColour);
  }

  void Paint(DeviceContext& dc, const Rect& area, bool selected) {
    const PluginSettings& frame = settings_.frame;
    // Drawn before the check for an empty list, so the border shows even when there are no icons.
    if (frame.borderWidth > 0) {
      dc.FillSolid({area.left, area.bottom - frame.borderWidth, area.right, area.bottom},
                   borderColour_);
    }
    const std::vector<platform::shell::Launch> shown = Shown();
    if (shown.empty()) return;
    if (selection_ >= static_cast<int>(shown.size())) selection_ = 0;
    // Without a colour of its own the plugin keeps the one the host painted with.
    const COLORREF own = selected ? selectedTextColour_ : textColour_;
    // Setting a colour returns the one it replaces, which is how the host's colour is learnt. Even
    // kNoColour is set for that purpose; the call after next puts a usable colour in place before
    // anything is drawn with it.
    const COLORREF hosts = dc.SetTextColor(own);
    const COLORREF colour = own != kNoColour ? own : hosts;
    dc.SetTextColor(colour);

    const int32_t left = area.left + frame.paddingLeft + settings_.icons.x;
    const int32_t top = area.top + frame.paddingTop + settings_.icons.y;
    for (size_t i = 0; i < shown.size(); ++i) {
      // With 32-pixel icons the step is 34, so the third icon starts 68 pixels right of the first.
      const int32_t x = left + static_cast<int32_t>(i) * (settings_.iconSize + kIconSpacing);
      if (selected && static_cast<int>(i) == selection_) {
        Rect mark{x, top, x + settings_.iconSize, top + settings_.iconSize};
        mark.Inflate(kSelectionMargin, kSelectionMargin);
        FrameRect(dc, mark, colour);
      }
      DrawProgramIcon(dc, shown[i].program, x, top);
    }
    // The caption is placed from the first icon, not the selected one, so it stays put while the
    // selection moves.
    if (selected && settings_.caption) {
      DrawCaption(dc, names_.NameOf(shown[selection_].program), area, left, top);
    }
  }

  void DrawProgramIcon(DeviceContext& dc, const std::u16string& program, int32_t x, int32_t y) {
    const auto size = settings_.iconSize <= 16 ? platform::shell::IconSize::Small
                                               : platform::shell::IconSize::Large;
    platform::shell::SystemIcon icon;
    // A program without an icon leaves its place blank; the others keep their positions.
    if (platform::shell::GetSystemIcon(program, size, icon) && icon.imageList) {
      dc.DrawImageListImage(*icon.imageList, icon.index, x, y);
    }
  }

  // Beside the icons the name is centred on their height; below them it takes one line.
  void DrawCaption(DeviceContext& dc, const std::u16string& name, const Rect& area, int32_t left,
                   int32_t top) {
    // The caller must have checked that there is a caption.
    const Offset& offset = *settings_.caption;
    const int32_t captionTop = top + offset.y;
    const int32_t height = CaptionBelow() ? CaptionLineHeight() : settings_.iconSize;
    // The left padding is kept free on the right as well; a name too long for the line ends in an
    // ellipsis.
    const Rect line{left + offset.x, captionTop, area.right - settings_.frame.paddingLeft,
                    captionTop + height};
    platform::graphics::FontDescription description = settings_.font;
    // The current face has to be read before the new font is selected.
    if (description.face.empty()) description.face = dc.GetCurrentFont().face;
    const platform::graphics::Font font(description);
    const platform::graphics::Font& previous = dc.SelectFont(font);
    dc.SetBkMode(platform::graphics::BkMode::Transparent);
    dc.DrawText(name, line,
                platform::graphics::DT_LEFT | platform::graphics::DT_SINGLELINE |
                    platform::graphics::DT_VCENTER | platform::graphics::DT_NOPREFIX |
                    platform::graphics::DT_END_ELLIPSIS);
    // The font lives only as long as this call, so the context must get the earlier one back
    // before it is destroyed.
    dc.SelectFont(previous);
  }

  uint32_t handle_ = 0;
  RecentProgramsSettings settings_;
  ProgramNames names_;
  // Index into what Shown returns, 0 being the newest program; it can be past the end until the
  // next key or paint.
  int selection_ = 0;
  COLORREF textColour_ = kNoColour;
  COLORREF selectedTextColour_ = kNoColour;
  COLORREF borderColour_ = kNoColour;
};

}  // namespace

// Phone::Boot calls this once COM is initialized and before the home screen is created.
void RegisterRecentProgramsPlugin() {
  platform::com::RegisterBuiltinClass(*platform::com::ParseGuid(kRecentProgramsPluginClsid),
                                      &platform::home::CreateHomePlugin<RecentProgramsPlugin>);
}

}  // namespace tsemu
