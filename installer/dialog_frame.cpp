#include "installer/dialog_frame.h"

#include "platform/system.h"
#include "settings/ui_font.h"

namespace ts {

namespace {

namespace windows = platform::windows;
using platform::graphics::Rect;

// The shell's full-screen flags for a dialog with a soft-key bar and no input panel.
constexpr uint32_t kFullScreenFlags = 13;

struct Scale {
  double x = 0;
  double y = 0;
};

// Templates are laid out for a portrait screen; a landscape one keeps three quarters of the
// height so that the layout still fits.
Scale ScaleFor(const Rect& dialog, const Rect& workArea) {
  if (dialog.Width() <= 0) return {};
  const double factor = static_cast<double>(workArea.Width()) / dialog.Width();
  const int screenWidth = platform::system::GetMetric(platform::system::Metric::ScreenWidth);
  return {factor, screenWidth == 320 ? 0.75 * factor : factor};
}

// Any fraction of 0.05 or more takes the next whole pixel, so that nothing scaled up ends short.
int Scaled(int value, double factor) { return static_cast<int>(value * factor + 0.95); }

void ScaleControl(windows::Window* control, const Scale& scale, const Rect& workArea) {
  Rect r = windows::GetWindowRect(control);
  r.Offset(-workArea.left, -workArea.top);
  windows::MoveWindow(control, Scaled(r.left, scale.x), Scaled(r.top, scale.y),
                      Scaled(r.Width(), scale.x), Scaled(r.Height(), scale.y), true);
}

void CreateSoftKeyBar(platform::modules::Module* instance, windows::Window* dialog,
                      uint32_t softKeyBarId) {
  windows::Window* bar = windows::CreateMenuBar(dialog, instance, softKeyBarId);
  if (!bar) return;
  // The dialog ends itself on the release of Back instead of the bar's usual handling.
  constexpr uint32_t kBackOptions = windows::SHMBOF_NODEFAULT | windows::SHMBOF_NOTIFY;
  windows::SendMessage(bar, windows::SHCMBM_OVERRIDEKEY, windows::VK_TBACK,
                       kBackOptions | kBackOptions << 16);
}

}  // namespace

void SetupInstallerDialog(platform::modules::Module* instance, windows::Window* dialog,
                          uint32_t softKeyBarId) {
  const Rect created = windows::GetWindowRect(dialog);
  const Rect workArea = windows::GetWorkArea();
  const Scale scale = ScaleFor(created, workArea);
  windows::InitFullScreenDialog(dialog, kFullScreenFlags);
  const platform::graphics::Font& font = GetUiFont(false);
  for (windows::Window* control : windows::GetChildren(dialog)) {
    if (scale.x > 0) ScaleControl(control, scale, workArea);
    windows::SendMessage(control, windows::WM_SETFONT, reinterpret_cast<uintptr_t>(&font), 0);
  }
  if (softKeyBarId != 0) CreateSoftKeyBar(instance, dialog, softKeyBarId);
}

int ShowResourceMessage(platform::modules::Module* instance, windows::Window* owner,
                        uint32_t captionId, uint32_t textId, uint32_t flags) {
  const auto load = [&](uint32_t id) {
    return id == 0 ? std::u16string() : platform::modules::LoadString(instance, id);
  };
  return windows::MessageBox(owner, load(textId), load(captionId), flags);
}

}  // namespace ts
