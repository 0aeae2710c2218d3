// The view of most stock programs: the program's own icon and name, and a line about what it
// holds.
#include "emulator/stock/program_resources.h"
#include "emulator/stock/program_view.h"
#include "platform/icons.h"

namespace tsstock {

namespace {

using platform::graphics::DeviceContext;
using platform::graphics::Rect;

constexpr int32_t kMargin = 8;
constexpr int32_t kIconSize = 32;
constexpr int32_t kNameHeight = 18;
constexpr COLORREF kTextColour = platform::graphics::Rgb(0x00, 0x00, 0x00);

// Loads its icon and strings once, on construction, and works out the layout from the body at each
// paint.
class SummaryView final : public ProgramView {
 public:
  explicit SummaryView(platform::modules::Module* self)
      : icon_(platform::icons::LoadModuleIcon(self, IDI_PROGRAM, kIconSize)),
        name_(platform::modules::LoadString(self, IDS_PROGRAM_NAME)),
        text_(platform::modules::LoadString(self, IDS_PROGRAM_TEXT)) {}

  // With a body starting at 0, 26, the icon goes to 8, 34, the name starts at 48 (8 + 32 + 8) and
  // the text below at 74 (34 + 32 + 8).
  void Paint(DeviceContext& dc, const Rect& body) override {
    const int32_t left = body.left + kMargin;
    const int32_t top = body.top + kMargin;
    // Without an icon its space stays blank, since the name's position does not depend on it.
    if (icon_) dc.DrawIcon(left, top, icon_);
    dc.SetBkMode(platform::graphics::BkMode::Transparent);
    dc.SetTextColor(kTextColour);
    const platform::graphics::Font bold(
        {dc.GetCurrentFont().face, kNameHeight, platform::graphics::kWeightBold});
    const platform::graphics::Font& previous = dc.SelectFont(bold);
    const int32_t textLeft = left + kIconSize + kMargin;
    // The box is as high as the icon, so the name is centred beside it.
    dc.DrawText(name_, {textLeft, top, body.right - kMargin, top + kIconSize},
                platform::graphics::DT_SINGLELINE | platform::graphics::DT_VCENTER |
                    platform::graphics::DT_NOPREFIX | platform::graphics::DT_END_ELLIPSIS);
    // The text below is drawn in the font selected before, and the bold one must not stay selected
    // past its lifetime.
    dc.SelectFont(previous);
    const int32_t textTop = top + kIconSize + kMargin;
    dc.DrawText(text_, {left, textTop, body.right - kMargin, body.bottom - kMargin},
                platform::graphics::DT_WORDBREAK | platform::graphics::DT_NOPREFIX);
  }

  bool Key(uint16_t /*key*/) override { return false; }

 private:
  platform::icons::Icon icon_;
  std::u16string name_;
  std::u16string text_;
};

}  // namespace

// The command line has no effect on this view, so another document gives an equal one.
std::unique_ptr<ProgramView> CreateProgramView(platform::modules::Module* self,
                                               std::u16string_view /*commandLine*/,
                                               const Rect& /*body*/) {
  return std::make_unique<SummaryView>(self);
}

}  // namespace tsstock
